#pragma once

#include "runtime/records/QvTypes.h"

#include <QDialog>
#include <QImage>

#include <cstdint>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class TDgmShape;
class TMultiDoc;

// The dialog result of the "None" button: the shape shows no image.
constexpr int kIconEditorNone = 7;

// "Icon Manager": the built-in pixel icons (to look at and choose), the document's own 32 by 32
// pixel icons (drawn pixel by pixel, not undoable) and its pictures (loaded from image files or the
// clipboard, at most 128 by 128). The caller makes it, calls Start, shows it (or calls AddIcons),
// calls Finish and frees it. It works on the document's tables directly.
class TIconEditor : public QDialog {
    Q_OBJECT
public:
    explicit TIconEditor(QWidget *parent = nullptr);

    void Start(TMultiDoc *itsMultiDoc, bool smallIcon, std::int16_t iconNum, bool showLargeCheckbox, bool largeIcon);
    void Finish(std::int16_t &iconNum, bool &largeIcon);
    // Brings the images the clipboard shapes use into the document (pasting).
    void AddIcons(const TMultiDoc &clipboardDocument, const std::vector<TDgmShape *> &clipShapes);

    // Handlers; the coordinates are those of the list or pixel image.
    void ImageMouseDown(int x, int y);
    void NewBtnClick();
    void DeleteBtnClick();
    void PixelImageMouseDown(int x, int y);
    void PixelImageMouseMove(int x, int y);
    void PixelImageMouseUp();
    void IconRadioClick();
    void PictureRadioClick();
    void ExportBtnClick();
    void PictureToBitmapBtnClick();
    // "New" with "Picture": the "Select Picture" question, then the clipboard or image files.
    void SelectNewPicture();

    std::int16_t SelectedIconNum() const { return fSelectedIconNum; }
    std::int32_t SelectedPictureID() const { return fSelectedPictureID; }
    // The pixel editor's picture and the list's, for tests.
    const QImage &PixelPicture() const { return fPixels; }
    const QImage &ListPicture() const { return fList; }
    // The icon numbers of the list's tiles, in order.
    const std::vector<std::int16_t> &IconTiles() const { return fTiles; }

    QLabel *PixelImage = nullptr;
    QLabel *PixelEditingLabel = nullptr;
    // Names the selected icon or picture ("Icon 10001", "Picture 11003") or says none is selected.
    QLabel *SelectionLabel = nullptr;
    QScrollArea *IconScrollBox = nullptr;
    QLabel *Image = nullptr;
    QPushButton *NewBtn = nullptr, *NoneBtn = nullptr, *DeleteBtn = nullptr, *OKBtn = nullptr;
    QRadioButton *IconRadio = nullptr, *PictureRadio = nullptr;
    QGroupBox *TransparencyColorGroupBox = nullptr;
    QRadioButton *NoneRadio = nullptr, *WhiteRadio = nullptr, *BlackRadio = nullptr, *FirstRadio = nullptr;
    QPushButton *ExportBtn = nullptr;
    QCheckBox *LargeIconCheckBox = nullptr;
    QPushButton *PictureToBitmapBtn = nullptr;

    // The "Select Picture" choice: 0 Cancel, 1 Clipboard, 2 Image File. The dialog by default;
    // tests replace it.
    virtual int AskPictureSource();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool editingAllowed();
    bool refuseInProtected();
    void drawIconList();
    void drawPictureList();
    void drawPixelEditor();
    void drawPictureView();
    void showList();
    void paintCell(int index);
    void refreshImages();

    TMultiDoc *fMultiDoc = nullptr;
    bool fSmallIcon = false;
    bool fShowLargeIconCheckbox = false;
    std::int16_t fSelectedIconNum = 0;
    std::int32_t fSelectedPictureID = 0;
    bool fDrawing = false;
    bool fDrawState = false;
    std::int16_t fOldIndex = 1024;
    std::vector<std::int16_t> fTiles;
    QImage fPixels;
    QImage fList;
};

// The properties command's and the document's way in: TAttrCmd::EditIcon and the document's
// "Icon Manager" command (2670), which counts a change on OK.
void ManageIcons(TMultiDoc &document);
