// The "RQTDefaults" group of a requirement document's XML form: the dictionary's document keys,
// then the requirement settings.
// TRqtDoc's XML members live here with the format they serve, not with the class in
// requirements/document/.
#include "requirements/document/TRqtDoc.h"
#include "runtime/xml/XMLNode.h"

namespace {

// Pairs an XML tag with a pointer to a member, so reading and writing run over the same table and
// a new switch needs one more row.
struct BoolKey {
    const char *name;
    bool RqtDefaultsRec::*field;
};
// The names are the tags in stored files; after renaming one, the value under the old tag is no
// longer read into its setting.
constexpr BoolKey kBoolKeys[] = {
    {"ErrEmptyParentField", &RqtDefaultsRec::ErrEmptyParentField},
    {"ErrEmptyDefinitionField", &RqtDefaultsRec::ErrEmptyDefinitionField},
    {"ErrEmptyChildField", &RqtDefaultsRec::ErrEmptyChildField},
    {"ShowRequirementsDialog", &RqtDefaultsRec::ShowRequirementsDialog},
    {"WarnOfDupTargetReferences", &RqtDefaultsRec::WarnOfDupTargetReferences},
    {"ErrMissingField", &RqtDefaultsRec::ErrMissingField},
    {"ErrMissingValue", &RqtDefaultsRec::ErrMissingValue},
    {"ErrExtraField", &RqtDefaultsRec::ErrExtraField},
};

struct TextKey {
    const char *name;
    std::string RqtDefaultsRec::*field;
};
constexpr TextKey kTextKeys[] = {
    {"VerifyTemplates", &RqtDefaultsRec::VerifyTemplates},
    {"VerifyFields", &RqtDefaultsRec::VerifyFields},
    {"LastNamespaceAndGroup", &RqtDefaultsRec::LastNamespaceAndGroup},
    {"LastTemplate", &RqtDefaultsRec::LastTemplate},
};

} // namespace

void TRqtDoc::WriteDefaultsToXML(TXMLNode &group)
{
    TXMLNode *defaults = group.CreateChildNodeNameValue("RQTDefaults", {});
    WriteInfoXML(*defaults);
    // Colors, template texts and document references go into the group beside RQTDefaults, not
    // inside it.
    WriteColorsXML(group);
    WriteTextTemplatesXML(group);
    WriteDocRefsXML(group);
    for (const BoolKey &key : kBoolKeys)
        defaults->CreateChildNodeNameBoolValue(key.name, fRqtDefaults.*key.field);
    for (const TextKey &key : kTextKeys)
        defaults->CreateChildNodeNameValue(key.name, fRqtDefaults.*key.field);
}

// Tags may come in any order. A setting whose tag is absent keeps its present value, and of a
// repeated tag the last one counts.
void TRqtDoc::ReadDefaultsFromXML(const TXMLNode &node)
{
    std::int32_t position = 0;
    TXMLNode *child = nullptr;
    while (node.IterateChildren(position, child)) {
        if (!child || child->fNodeType != kXmlElement)
            continue;
        const std::string tag = child->Tag();
        bool known = false;
        for (const BoolKey &key : kBoolKeys) {
            if (tag == key.name) {
                fRqtDefaults.*key.field = child->GetBoolValue();
                known = true;
            }
        }
        for (const TextKey &key : kTextKeys) {
            if (tag == key.name) {
                const std::string &value = child->GetValue();
                // Text beyond kStringChars bytes is cut off; shorter text is taken whole.
                fRqtDefaults
                    .*key.field = value.substr(0, std::min<std::size_t>(value.size(), rqtdefaults::kStringChars));
                known = true;
            }
        }
        // Tags in neither table are left to ReadInfoKey, which receives the keys WriteInfoXML put
        // into the same node.
        if (!known)
            ReadInfoKey(*child, tag);
    }
}

void TRqtDoc::ReadFromXML(TXMLNode &group)
{
    TDictDoc::ReadFromXML(group);
    // Comes last, so that the fields are rebuilt from the settings just read.
    RebuildTemplateFields();
}
