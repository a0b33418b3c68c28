#pragma once

#include "codegen/ada/AdaModel.h"
#include "codegen/driver/CodeOutput.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One call of the Ada generator: the package specification or body of a class with everything
// nested in it. Writers share the output, the names reported as missing and the relations.
class AdaWriter {
public:
    AdaWriter(TDataDoc &dictionary, CharBlock &output, const std::string &fileName);
    void Generate(std::int32_t classID, std::int16_t fragment);
    // The entries the text found missing or incomplete, in the order met.
    const std::vector<std::string> &MissingNames() const { return missingNames; }

    // A class and the classes it contains by value, each with the member of the enclosing
    // package it follows (`When`) and the export at the enclosing end.
    struct Node {
        std::int32_t ID = 0;
        std::string First;
        std::string Second;
        std::vector<Node> Children;
    };
    struct Members {
        std::vector<std::string> Attributes;
        std::vector<std::string> Operations;
        std::string GenericParent;
    };

    // Writes the notes of an entry for one of the nine places (the switches of AddNotesToCode).
    void Notes(std::int32_t entryID, int place, int tabs);

private:
    // Specification.
    void spec(std::int32_t classID);
    void packageSpec(const Node &node, int depth, bool formal);
    void instantiation(std::int32_t classID, int depth);
    void contextClauses(const Node &root, const std::string &word);
    void nestedAfter(const std::string &member, const Node &node, int depth, const std::string &part);
    void nestedPackage(const Node &child, int depth);
    bool exportIs(std::int32_t a, std::int32_t b, int mode, const std::string &word, bool dependency) const;
    // Names the standard units the text written after `context` uses, at that place.
    void standardUnits(std::size_t context);
    bool privatePartNeeded(const AdaEntry &cls, const Members &members, const Node &node);
    void section(std::int32_t entryID, const std::string &name, int tabs, bool blankFirst);

    // Declarations.
    void declarations(const AdaEntry &cls, const Members &members, const std::string &part, int depth, const Node &node,
                      int pass);
    bool declaration(const AdaEntry &attribute, const std::string &part, int depth, const Node &node);
    bool typeDeclaration(const AdaEntry &attribute, const std::string &part, int depth, const Node &node);
    void stateRecord(const AdaEntry &cls, const Members &members, int depth, bool privateView);
    void recordComponent(const AdaEntry &attribute, int tabs, bool &first, bool discriminants, std::string &out);
    void deferredCompletion(const AdaEntry &attribute, int depth);
    void positioned(const std::string &anchor, const AdaEntry &cls, const Members &members, const std::string &part,
                    int depth, const Node &node, std::vector<std::string> &anchors, int level);
    bool hasStateComponents(const Members &members);
    void initialValue(std::int32_t entryID, int tabs);
    void checkAttributeDetails(const Members &members);

    // Subprograms.
    void subprogramDecls(const std::string &part, const Members &members, int depth, const Node &node);
    void subprogramDecl(const std::string &operation, int tabs, const std::string &part, const Node &node);
    void subprogramHead(const AdaEntry &op, const std::string &member, bool bodyForm, int tabs);
    void arguments(std::int32_t entryID, int tabs);
    void genericParameters(std::int32_t entryID, int tabs, bool parentheses);

    // Body.
    void body(std::int32_t classID);
    void packageBody(const Node &node, int depth);
    bool bodyNeeded(const Members &members, const Node &node);
    void subprogramBody(const std::string &operation, int tabs, bool separate, int mode);
    void subunitFiles(const Node &node, std::int32_t topClass);

    Node buildTree(std::int32_t classID);
    void addNested(const std::string &className, Node &node, std::vector<std::int32_t> &path);
    Members members(std::int32_t classID);
    AdaEntry findMember(const std::string &name);
    void missing(const std::string &name);
    void noteMissing(const std::string &name);
    bool listedMissing(const std::string &name) const;
    bool ask(int number, const std::string &text);
    std::string packageName(const AdaEntry &cls, int depth) const;
    // The kind of a class of the package tree, as its Class page shows it.
    std::string classKind(std::int32_t classID);

    TDataDoc &doc;
    CodeWriter w;
    std::unique_ptr<AdaRelations> relations;
    std::vector<std::string> missingNames;
};

// The designator of an operation: its name after the class, the operator of Physical in quotes,
// and without the overload mark "$" and what follows it.
std::string AdaDesignator(const std::string &memberName, const std::string &physical);
// The notes section of one divider: the text between the first two dividers without the line ends
// next to them; empty when the divider stands fewer than two times.
std::string ExtractAdaNotesSection(const std::string &notes, const std::string &divider);
