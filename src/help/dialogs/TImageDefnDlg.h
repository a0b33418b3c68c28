#pragma once

#include "help/markup/HelpTagProperties.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class QWidget;
struct HelpDocument;

// "Image Definition": the properties of a picture tag: which picture of the library, its caption
// with the fonts of its first and further lines, margins, where the caption stands (eight styles),
// the alignment and, through "Hotspot", the clickable rectangles.
class TImageDefnDlg : public QDialog {
    Q_OBJECT
public:
    explicit TImageDefnDlg(HelpDocument &doc, QWidget *parent = nullptr);

    // Fills every control from the record (the change handlers stay quiet meanwhile) and reads
    // them back.
    void Fill(const ImageProperties &properties);
    ImageProperties Read(const ImageProperties &base) const;

    void ShowPicture(int number);
    void SetStyle(int n);
    int GetStyle(int defaultStyle) const;
    int pictureNumber() const { return m_picture; }
    QString hotspots() const { return m_hotspots; }

    // Who opens the image library and the Hotspot dialog (tests answer them): the library gets the
    // preselection and gives true with a chosen number; the Hotspot dialog gets the picture and
    // the text and gives true with the new text.
    void setLibraryChooser(std::function<bool(int &)> chooser) { m_library = std::move(chooser); }
    void setHotspotEditor(std::function<bool(int, QString &)> editor) { m_hotspotEditor = std::move(editor); }

    void ImageCanvasClick();
    void HotspotBtnClick();
    void FontNamePopupChange();
    void FontSizePopupChange();
    void FontName2PopupChange();
    void FontSize2PopupChange();

    QWidget *ImageCanvas = nullptr;
    QLabel *IDLabel = nullptr;
    QPlainTextEdit *CaptionEdit = nullptr;
    QSpinBox *TopMarginEdit = nullptr;
    QSpinBox *LeftMarginEdit = nullptr;
    QSpinBox *BottomMarginEdit = nullptr;
    QSpinBox *RightMarginEdit = nullptr;
    QSpinBox *InsideMarginEdit = nullptr;
    std::array<QToolButton *, 8> StyleBtns{};
    QComboBox *ColorPopup = nullptr;
    QComboBox *Color2Popup = nullptr;
    QComboBox *FontNamePopup = nullptr;
    QComboBox *FontName2Popup = nullptr;
    QComboBox *FontSizePopup = nullptr;
    QComboBox *FontSize2Popup = nullptr;
    QCheckBox *BoldCheckBox = nullptr;
    QCheckBox *ItalicCheckBox = nullptr;
    QCheckBox *UnderlineCheckBox = nullptr;
    QCheckBox *Bold2CheckBox = nullptr;
    QCheckBox *Italic2CheckBox = nullptr;
    QCheckBox *Underline2CheckBox = nullptr;
    QLineEdit *MacFont1 = nullptr;
    QLineEdit *MacSize1 = nullptr;
    QLineEdit *MacFont2 = nullptr;
    QLineEdit *MacSize2 = nullptr;
    QComboBox *AlignmentPopup = nullptr;
    QPushButton *HotspotBtn = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    // The canvas's drawing: the picture as a thumbnail, or the placeholder.
    void paintCanvas(QPainter &painter) const;

private:
    HelpDocument &m_doc;
    int m_picture = 0;
    QString m_hotspots;
    bool m_guard = false;
    std::function<bool(int &)> m_library;
    std::function<bool(int, QString &)> m_hotspotEditor;
};

// The picture-tag command's dialog: fills "Image Definition" from the record and writes it back on
// OK. The topic editor hands it to EditImageProperties.
class ImageDefinitionDialog : public ImagePropertiesDialog {
public:
    explicit ImageDefinitionDialog(HelpDocument &doc) : m_doc(doc) {}
    bool run(ImageProperties &properties) override;

private:
    HelpDocument &m_doc;
};

// The Hotspot dialog on picture `picture` of the document; true on OK with `hotspots` replaced.
bool EditHotspots(const HelpDocument &doc, int picture, QString &hotspots);
