#pragma once

#include <QDialog>
#include <QImage>
#include <QString>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QWidget;
struct HelpDocument;

// "Hotspot": the clickable rectangles of one picture, each a list line with its action's title,
// edited over a 200 by 200 drawing of the picture. The sizes come from the picture's stored width
// and height, known before the picture is decoded: a picture still loading is edited all the same,
// over its placeholder.
class THotspotDlg : public QDialog {
    Q_OBJECT
public:
    explicit THotspotDlg(const HelpDocument &doc, QWidget *parent = nullptr);

    // Fills the list, the picture and the action list; once, before showing.
    void SetUp(int pictureNumber, const QString &hotspots);
    // The hotspot text: as given, and rebuilt from the list by OK.
    QString hotspots() const { return m_hotspots; }
    int pictureWidth() const { return m_width; }
    int pictureHeight() const { return m_height; }

    void AddBtnClick();
    void DeleteBtnClick();
    void OKBtnClick();
    void HotspotListClick();
    void ImageCanvasMouseMove(QPoint point);
    // Any coordinate edit or the action list changed: the selected line follows them.
    void EditChange();

    // The canvas's drawing: the picture stretched over it, the selected hotspot framed in red.
    void paintCanvas(QPainter &painter) const;

    QWidget *ImageCanvas = nullptr;
    QListWidget *HotspotList = nullptr;
    QLabel *VerticalLabel = nullptr;
    QLabel *HorizontalLabel = nullptr;
    QLabel *TopLabel = nullptr;
    QLabel *LeftLabel = nullptr;
    QLabel *BottomLabel = nullptr;
    QLabel *RightLabel = nullptr;
    QLabel *ActionLabel = nullptr;
    QSpinBox *TopEdit = nullptr;
    QSpinBox *LeftEdit = nullptr;
    QSpinBox *BottomEdit = nullptr;
    QSpinBox *RightEdit = nullptr;
    QComboBox *ActionComboBox = nullptr;
    QPushButton *AddBtn = nullptr;
    QPushButton *DeleteBtn = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    void showSelection();

    const HelpDocument &m_doc;
    QString m_hotspots;
    QImage m_picture;
    int m_width = 0;
    int m_height = 0;
    bool m_guard = false;
};
