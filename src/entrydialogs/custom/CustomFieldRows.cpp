/*
 * Moves custom field values between a document's detail buffers and ten label and edit rows of an
 * entry dialog. Showing and keeping ask the same helper whether row i has a named field in the
 * chosen template, so a row hidden on show is also skipped on keep. Both calls must therefore get
 * the same template number.
 */
#include "entrydialogs/custom/CustomFieldRows.h"

#include "dictionary/model/DetailBuffers.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>

namespace {

constexpr int kTextBoxLength = 225;

const DetailTemplateField *namedField(const TDataDoc &doc, int which, std::size_t i)
{
    // `which` counts from 1, so 0 means no template; the check also keeps the array index below in
    // range.
    if (which < 1 || which > kDetailTemplateCount)
        return nullptr;
    const DetailTemplateField &field = doc.fState.DetailTemplate[static_cast<std::size_t>(which - 1)].Fields[i];
    return field.FieldName.empty() ? nullptr : &field;
}

} // namespace

void ShowCustomFieldRows(const TDataDoc &doc, int which, const CustomFieldLabels &labels, const CustomFieldEdits &edits)
{
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const DetailTemplateField *field = namedField(doc, which, i);
        if (field) {
            labels[i]->setText(platform::fromCp1252(field->FieldName + ":"));
            // A size of 0 still leaves room for one character, and 300 is held to 225.
            edits[i]->setMaxLength(std::clamp<int>(field->Size, 1, kTextBoxLength));
            // The value slots count from 1: row 0 belongs to Custom[1], row 9 to Custom[10].
            edits[i]->setText(platform::fromCp1252(doc.fDetailBuffers.Custom[i + 1]));
        }
        labels[i]->setVisible(field != nullptr);
        edits[i]->setVisible(field != nullptr);
    }
}

void KeepCustomFieldRows(TDataDoc &doc, int which, const CustomFieldEdits &edits)
{
    for (std::size_t i = 0; i < edits.size(); ++i)
        if (namedField(doc, which, i))
            doc.fDetailBuffers.Custom[i + 1] = platform::toCp1252(edits[i]->text()).substr(0, kDetailValueLength);
}
