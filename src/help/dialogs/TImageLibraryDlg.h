#pragma once

#include "help/dialogs/ImageLibrary.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class QScrollArea;
class QWidget;
struct HelpDocument;

// "Image Library": the document's pictures as numbered thumbnails, with the commands that add,
// replace, delete, export and pack them. It works on the document's picture table directly, so
// every change stays whatever ends the dialog; its own state is the selected number.
class TImageLibraryDlg : public QDialog {
    Q_OBJECT
public:
    explicit TImageLibraryDlg(HelpDocument &doc, QWidget *parent = nullptr);

    int selection() const { return m_selection; }
    // A caller's preselection: framed and scrolled into view when the dialog shows.
    void setSelection(int number);
    // Who answers the "Image Too Big" window (tests answer it themselves).
    void setTrimScaleChooser(TrimScaleChooser chooser) { m_chooser = std::move(chooser); }

    void AddBtnClick();
    void ReplaceBtnClick();
    void DeleteBtnClick();
    void ExportBtnClick();
    void AddFromClipboardBtnClick();
    void ExportToClipboardBtnClick();
    void CompressBtnClick();
    void ToggleBackgroundLoad();
    // A press on the thumbnails at `point` (in the thumbnails' own coordinates).
    void ImageMouseDown(QPoint point);

    QScrollArea *ScrollBox = nullptr;
    QWidget *Image = nullptr;
    QPushButton *AddBtn = nullptr;
    QPushButton *DeleteBtn = nullptr;
    QPushButton *ReplaceBtn = nullptr;
    QPushButton *ExportBtn = nullptr;
    QPushButton *CompressBtn = nullptr;
    QPushButton *AddFromClipboardBtn = nullptr;
    QPushButton *ExportToClipboardBtn = nullptr;
    QCheckBox *BackgroundLoadCheckBox = nullptr;
    QPushButton *OKBtn = nullptr;

    // Paints the thumbnails (the Image widget's drawing).
    void paintThumbnails(QPainter &painter) const;

protected:
    void showEvent(QShowEvent *event) override;
    // Escape ends the dialog as Done; only the title bar's close ends it as Cancel.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setButtons();
    void layOut();
    void scrollToSelection();
    QString chooseFile() const;

    HelpDocument &m_doc;
    int m_selection = 0;
    TrimScaleChooser m_chooser;
};

// Shows the library on the document. `selection` goes in as the preselection and comes back as the
// chosen number when the dialog ends as Done with a picture selected; true then.
bool ShowImageLibrary(HelpDocument &doc, int &selection);
