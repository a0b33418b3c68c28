#pragma once

#include "codegen/inheritance/InheritanceTree.h"
#include "dictionary/DictionaryFormApi.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <string>

class QComboBox;
class QLabel;
class QMenu;
class QPainter;
class QPushButton;
class QScrollArea;
class TDataDoc;
class TInheritancePicture;

// The "Inheritance" window: the inheritance tree of a root class of one dictionary, drawn as a
// picture the user can search, click, copy and print. It holds one of the dictionary's ten
// inheritance slots for as long as it is open.
class TInheritanceForm : public QWidget, public DictionaryInheritanceWindowApi {
public:
    explicit TInheritanceForm(TDataDoc &document, QWidget *parent = nullptr);
    ~TInheritanceForm() override;

    // DictionaryInheritanceWindowApi
    void UpdateClassList() override;
    void CloseWindow() override;

    // Builds, lays out and draws the tree of the class named in the root box; true when found.
    bool GenerateButtonClick();
    // Highlights the class named in the select box (whole name, else part of one).
    void FindButtonClick();
    // A click on the picture at (x, y): the node there is highlighted (or none).
    void ImageMouseDown(std::int32_t x, std::int32_t y);
    // The popup menu's commands: 104 copy, 178 print, 886 details, 887 code, 889 specification,
    // 894 HTML, 903 notes, 904 test, 864 the entry in the dictionary window.
    void CmdClick(int command);
    bool CommandEnabled(int command) const;

    // The picture as an image, the highlight included.
    QImage Picture() const;
    // Prints the picture over as many pages as it needs; false when nothing was printed.
    bool Print();

    TDataDoc *Document() const { return fDocument; }
    const InheritanceTree &Tree() const { return fTree; }
    int SelectedNode() const { return fSelectedNode; }
    bool Truncated() const { return fTruncated; }
    QComboBox *RootComboBox = nullptr;
    QComboBox *SelectComboBox = nullptr;
    QPushButton *GenerateBtn = nullptr, *FindButton = nullptr, *OptionsBtn = nullptr;
    QLabel *NoteLabel = nullptr;

    // Draws the tree with its top-left at the painter's origin (the clip limits the work).
    void DrawTree(QPainter &painter, const QRect &clip) const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    friend class TInheritancePicture;
    int textWidth(const std::string &name) const;
    void selectedChanged();
    void showPopup(const QPoint &globalPosition);
    std::int32_t selectedEntry() const;
    void releaseSlot();

    TDataDoc *fDocument = nullptr;
    InheritanceTree fTree;
    int fSelectedNode = 0;
    bool fTruncated = false;
    QScrollArea *fScroll = nullptr;
    TInheritancePicture *fPicture = nullptr;
};

// Opens an inheritance window on the dictionary in its first free slot; null, after telling the
// user, when all ten are taken.
TInheritanceForm *OpenInheritanceWindow(TDataDoc &dictionary);
// The inheritance graph of one class as an image, without showing a window or touching the
// clipboard; a null image when the class is no class of the dictionary.
QImage InheritanceGraphImage(TDataDoc &dictionary, const std::string &rootName);
// The command "Inheritance Graph..." and the hook that enables it.
void RegisterInheritanceWindow();
class TApp;
void RegisterInheritanceCommands(TApp &app);
