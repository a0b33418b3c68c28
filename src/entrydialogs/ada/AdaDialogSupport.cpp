#include "entrydialogs/ada/AdaDialogSupport.h"

#include "dictionary/composition/AdaCodeSections.h"
#include "dictionary/commands/DetailDispatch.h"
#include "dictionary/document/TDictDoc.h"
#include "platform/CodePage.h"
#include "runtime/messages/MsgB.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTextEdit>

#include <map>

namespace adadialogs {

namespace {

// Kept beside the dictionary rather than in it: only these dialogs read it, and it is no part of
// the dictionary's file.
std::map<const TDataDoc *, std::string> &packages()
{
    static std::map<const TDataDoc *, std::string> chosen;
    return chosen;
}

} // namespace

std::string CurrentAdaPackage(const TDataDoc &dictionary)
{
    const auto it = packages().find(&dictionary);
    return it == packages().end() ? std::string(kPredefinedAdaTypes) : it->second;
}

void SetCurrentAdaPackage(const TDataDoc &dictionary, const std::string &package)
{
    packages()[&dictionary] = package;
}

std::string PickAdaPackage(TDataDoc &dictionary)
{
    const std::string chosen = ChooseAdaPackage(dictionary, CurrentAdaPackage(dictionary));
    SetCurrentAdaPackage(dictionary, chosen);
    return chosen;
}

std::string WithoutVisibilityMark(std::string name)
{
    const std::size_t amp = name.find('&');
    if (amp != std::string::npos)
        name.erase(amp, 1);
    if (!name.empty() && (name[0] == '#' || name[0] == '+' || name[0] == '-' || name[0] == '='))
        name.erase(0, 1);
    return name;
}

void StripMarksOnPick(QComboBox *combo)
{
    QObject::connect(combo, &QComboBox::textActivated, combo,
                     [combo](const QString &text) { combo->setEditText(ToQ(WithoutVisibilityMark(FromQ(text)))); });
}

QString ToQ(const std::string &text)
{
    return platform::fromCp1252(text);
}

std::string FromQ(const QString &text)
{
    return platform::toCp1252(text);
}

std::string EditText(const QTextEdit *edit)
{
    std::string text = FromQ(edit->toPlainText());
    for (char &c : text)
        if (c == '\n')
            c = '\r';
    return text;
}

void SetEditText(QTextEdit *edit, const std::string &text)
{
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        shown += text[i] == '\r' ? '\n' : text[i];
    }
    edit->setPlainText(ToQ(shown));
}

void Warn(MessageNumber number)
{
    LastError = number;
    ShowLastError();
    LastError = 0;
}

std::string EntryName(TDataDoc &dictionary, std::int32_t id)
{
    const TDDEntry *entry = dictionary.EntryAt(id);
    return entry ? entry->Name.str() : std::string();
}

} // namespace adadialogs
