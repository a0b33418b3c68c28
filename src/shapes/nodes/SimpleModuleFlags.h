#pragma once

// The two choices of a simple module (type 33) that the shared properties command edits: a local
// procedure (drawn dotted, keeps no dictionary entry) and an object instance (rounded corners).
// The simple module class derives from it, so that the framework reaches them without knowing
// the class.
class SimpleModuleFlags {
public:
    virtual ~SimpleModuleFlags() = default;
    virtual bool LocalProcedure() const = 0;
    virtual void SetLocalProcedure(bool local) = 0;
    virtual bool ObjectInstance() const = 0;
    virtual void SetObjectInstance(bool instance) = 0;
};
