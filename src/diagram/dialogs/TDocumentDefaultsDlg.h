#pragma once

#include "runtime/records/QvTypes.h"

#include <QDialog>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct DiagramDocHeader;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QVBoxLayout;
class QWidget;
class TMultiDoc;

// A default size of new shapes as a Document Defaults dialog edits it: the name of its field,
// where the kind's settings record keeps it, its range in pixels and the message of a size
// outside the range.
template <typename Record>
struct DefaultSize {
    const char *name;
    std::int16_t Record::*field;
    std::int16_t minimum;
    std::int16_t maximum;
    MessageNumber message;
};

// What the "Document Defaults" dialogs of the diagram kinds are built from: the pages, the
// document's switches (each check box named for scripts and standing for the same switch of the
// document record in every kind that shows it), the grid size, the default sizes of new shapes
// (shown in eighths of an inch, kept in pixels: nine to the eighth), the default language,
// "Standard Font", "Caption Defaults" and the OK and Cancel row. A kind lays out what it shows
// in its own order and keeps the controls and steps of its own.
class TDocumentDefaultsDlg : public QDialog {
    Q_OBJECT
public:
    // Stores the controls into the document.
    virtual void OKBtnClick() = 0;
    // The default-font dialog on the working copy of the standard font; OK stores it.
    void FontButtonClick();
    void CaptionDefaultsBtnClick();
    // "Cling Above Horizontal Segment" is open only while names cling, "Format Contents 1.1...Name"
    // only while the contents are sorted by diagram number; nothing happens where a kind does not
    // show both boxes of a pair.
    void NamesClingToLinesCheckBoxClick();
    void SortContentsByDiagramNumberCheckBoxClick();

    // A check box by its control name ("AutoEntryCheckBox" ...); null for an unknown name.
    QCheckBox *Box(const char *name) const;
    // A size field by its name ("TaskWidth" ...); null for an unknown name.
    QLineEdit *SizeField(const char *name) const;

    QTabWidget *Pages = nullptr;
    QSpinBox *GridSizeEdit = nullptr;
    QPushButton *FontButton = nullptr;
    QPushButton *CaptionDefaultsBtn = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    bool fOldConfineObjects = false;
    // The working copy of the standard font that "Standard Font" edits.
    std::string fTextFont;
    std::int16_t fTextSize = 0;

    // The default language list: the code of a row (-1 for no row) and the row of a code (-1 for
    // a code not in the list); the item of a code ("Default" for one not in the list) and the code
    // of an item (0 for an unknown one).
    static std::int16_t LanguageOfRow(int row);
    static int RowOfLanguage(std::int16_t code);
    static std::string LanguageItemOfCode(std::int16_t code);
    static std::int16_t LanguageCodeOfItem(const std::string &item);

protected:
    TDocumentDefaultsDlg(const char *objectName, QWidget *parent);

    // A new page at the end of the tabs.
    QWidget *addPage(const QString &title);
    QCheckBox *addBox(QBoxLayout *layout, const char *name, const QString &caption);
    // A box for one of the document's switches: its caption comes with its name, and it is shown
    // and stored with the others by showSwitches and storeSwitches.
    QCheckBox *addSwitch(QBoxLayout *layout, const char *name);
    void showSwitches(const TMultiDoc &document);
    void storeSwitches(TMultiDoc &document) const;
    // Runs the two pairs' rules whenever a box changes (also when set from the document) or only
    // when it is clicked.
    enum class BoxLinks { EveryChange, Clicks };
    void linkDependentBoxes(BoxLinks links);
    void enableDependentBoxes();

    // The grid size spin box, 1 to `largest` eighths; shown from and stored as pixels.
    QSpinBox *makeGridSizeEdit(int largest);
    void showGridSize(int pixels);
    std::int16_t gridSizePixels() const;

    // The size fields of a group: a row per shape with its width field and, unless null, its
    // height field, under "Width" and "Height". A field's maximum length and width are left as
    // Qt has them where 0.
    struct SizeRow {
        const char *caption;
        const char *width;
        const char *height;
        // Where the kind keeps the fields besides, if it does.
        QLineEdit **widthField = nullptr;
        QLineEdit **heightField = nullptr;
    };
    QGroupBox *makeSizeGroup(const QString &title, std::initializer_list<SizeRow> rows, int maxLength, int maxWidth);
    // Shows a size in whole eighths and remembers the text, so that storeTypedSize leaves a size
    // nobody typed into as it was (it may hold pixels that are no whole eighth).
    void showSize(const char *name, std::int16_t pixels);
    // Shows a size in whole eighths; what OK does with it is the kind's.
    void showSizeOnly(const char *name, std::int16_t pixels);
    // Whether the field holds other text than showSize put there.
    bool sizeTyped(const char *name) const;
    // A number typed into the field, in eighths, into `stored` (pixels) when it lies within
    // minimum..maximum pixels; answers the message of a refusal, 0 when stored or when the field
    // holds no number or the text shown at opening. `changed` is set when the size changed.
    MessageNumber storeTypedSize(const char *name, std::int16_t &stored, std::int16_t minimum, std::int16_t maximum,
                                 MessageNumber message, bool &changed);
    // Every size of a table: shown and remembered, and stored when typed; a refusal answers the
    // message of the last size refused.
    template <typename Record, typename Sizes>
    void showSizes(const Record &record, const Sizes &sizes)
    {
        for (const auto &size : sizes)
            showSize(size.name, record.*size.field);
    }
    template <typename Record, typename Sizes>
    MessageNumber storeTypedSizes(Record &record, const Sizes &sizes, bool &changed)
    {
        MessageNumber refused = 0;
        for (const auto &size : sizes)
            if (const MessageNumber message = storeTypedSize(size.name, record.*size.field, size.minimum, size.maximum,
                                                             size.message, changed))
                refused = message;
        return refused;
    }
    // The refused size's message, shown once the rest was stored.
    static void showRefusal(MessageNumber refused);

    QComboBox *makeLanguageBox();

    QPushButton *makeFontButton();
    QPushButton *makeCaptionDefaultsButton();
    // "Standard Font" and "Caption Defaults" side by side.
    QHBoxLayout *makeFontAndCaptionRow();

    // The document read at opening: its standard font and whether it confines object sizes.
    void showShared(TMultiDoc &document);
    // The edited standard font into the document when it changed, its name cut to `longest`
    // characters; answers whether it changed (the kind then fits the text of its shapes again).
    bool storeStandardFont(TMultiDoc &document, std::size_t longest) const;
    // The document counts one more change and its view is drawn again.
    static void redrawChanged(TMultiDoc &document);

    // The OK and Cancel row at the foot of the dialog, with "Standard Font" and "Caption
    // Defaults" connected. OK either only closes the dialog (the caller stores after it) or stores
    // first; Cancel closes with `cancelResult`.
    enum class OkButton { Closes, StoresAndCloses };
    void addOkCancelRow(OkButton ok, int cancelResult = QDialog::Rejected);

    QVBoxLayout *fLayout = nullptr;
    TMultiDoc *fDefaultsDoc = nullptr;

private:
    std::map<std::string, QCheckBox *> fBoxes;
    std::vector<std::pair<QCheckBox *, bool DiagramDocHeader::*>> fSwitches;
    std::map<std::string, QLineEdit *> fSizes;
    std::map<std::string, QString> fShownSizes;
};
