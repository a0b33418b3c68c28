// A user in the dictionary window reaches the data type picker through an entry's details and
// stores the chosen type in the entry.

#include "../dicttools/DictWindowTestSupport.h"
#include "../runtime/ModalHelper.h"

#include "dictionary/details/EntryDetails.h"
#include "entrydialogs/EntryDialogsParts.h"
#include "entrydialogs/custom/TCustomDetailDlog.h"
#include "entrydialogs/pickers/TypePickers.h"

#include <QListWidget>
#include <QMouseEvent>

namespace dictwindowtest {

class PickerFromWindowTest : public DictWindowFixture {
protected:
    void SetUp() override
    {
        // The base class builds the window environment first; the detail dialogs and pickers are
        // then registered on top of it.
        DictWindowFixture::SetUp();
        RegisterEntryDialogsParts();
    }
};

TEST_F(PickerFromWindowTest, DoubleClickingTheNameOpensTheDetailsWhoseTypesButtonOpensThePicker)
{
    // The same value goes into both entries' Type and the template's Types. They must agree for
    // template 0 to apply to these entries.
    constexpr std::int32_t kType = 0x400000;
    TDictForm *window = newDictionary();
    ASSERT_NE(window, nullptr) << messages();
    auto *dictionary = dynamic_cast<TDataDoc *>(window->DictDocument());
    ASSERT_NE(dictionary, nullptr);
    // Weight comes last on purpose: the entry saved last stays current, and the double click
    // further down opens the details of the current entry.
    for (const char *name : {"Sales:Money", "Sales:Weight"}) {
        window->NewEntryBtn->click();
        window->NameEdit->setFocus();
        type(window->NameEdit, name);
        window->SaveEntryBtn->click();
        const std::int32_t id = dictionary->FindEntryID(name);
        ASSERT_NE(id, 0) << messages();
        dictionary->EntryAt(id)->Type = kType;
    }
    dictionary->fState.EnableTemplates = true;
    dictionary->fState.DetailTemplate[0].Types = kType;
    dictionary->fState.DetailTemplate[0].Fields[0] = {"DataType", 60};
    dictionary->fDefaults.ShowDataTypesMyNamespace = true;
    const std::int32_t weight = dictionary->FindEntryID("Sales:Weight");
    ASSERT_EQ(dictionary->CurrentEntryID, weight);

    std::vector<std::string> offered;
    // Each step is set up before the click that opens its window, the picker's inside the details'
    // own step. An ASSERT in here leaves only the lambda, so the checks at the end are still
    // needed to show that the picker was reached.
    OnNextModal([&offered](QWidget *modal) {
        auto *details = qobject_cast<TCustomDetailDlog *>(modal);
        ASSERT_NE(details, nullptr);
        ASSERT_TRUE(details->TypesBtn->isVisible());
        OnNextModal([&offered](QWidget *inner) {
            auto *picker = qobject_cast<TDataTypesDlog *>(inner);
            ASSERT_NE(picker, nullptr);
            offered = picker->ListedNames();
            // value(0) gives null when nothing matches, which the next line catches.
            QListWidgetItem *money =
                picker->TypesListBox->findItems(QStringLiteral("Money"), Qt::MatchExactly).value(0);
            ASSERT_NE(money, nullptr);
            picker->TypesListBox->setCurrentItem(money);
            picker->OKBtn->click();
        });
        details->TypesBtn->click();
        // OK comes after the picker has closed, so it stores the chosen type.
        details->OKBtn->click();
    });
    const QPointF at(10, 10);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, window->NameEdit->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(window->NameEdit, &dbl);
    settle();

    EXPECT_EQ(offered, (std::vector<std::string>{"Money", "Weight"}));
    // The buffers are filled again from the stored entry. The template's field 0 is read from
    // Custom[1].
    ParseEntryDetails(*dictionary, weight);
    EXPECT_EQ(dictionary->fDetailBuffers.Custom[1], "Money");
    EXPECT_NE(dictionary->EntryAt(weight)->Definition.find("DataType: Money"), std::string::npos)
        << dictionary->EntryAt(weight)->Definition;
    EXPECT_TRUE(boxes.seen.empty()) << messages();
}

} // namespace dictwindowtest
