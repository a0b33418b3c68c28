/*
 * Edits the hotspots of one picture as lines of text in a list. The list is the working copy:
 * showSelection parses the selected line into the edits, EditChange writes the edits back as a new
 * line, and paintCanvas parses the same line again to frame it. m_guard is down while code fills
 * the widgets, so that only a user's change reaches EditChange. SetUp must run before the dialog
 * is shown, because it supplies the picture's size, the limits of the edits and the action titles.
 * The hotspot text itself is rebuilt from the lines only by OK.
 */
#include "help/dialogs/THotspotDlg.h"

#include "help/dialogs/Hotspots.h"
#include "help/model/HelpDocument.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Upper limit of the coordinate edits until SetUp knows the picture's size; it stays in force when
// there is no usable size.
constexpr int kNoPictureMaximum = 1000;

class HotspotCanvas : public QWidget {
public:
    explicit HotspotCanvas(THotspotDlg *dialog) : QWidget(dialog), m_dialog(dialog)
    {
        setObjectName(QStringLiteral("ImageCanvas"));
        setFixedSize(kHotspotCanvas, kHotspotCanvas);
        // Without tracking, move events would arrive only while a mouse button is held, and the
        // position labels would not follow the pointer.
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        m_dialog->paintCanvas(painter);
    }
    void mouseMoveEvent(QMouseEvent *event) override { m_dialog->ImageCanvasMouseMove(event->position().toPoint()); }

private:
    THotspotDlg *m_dialog;
};

QSpinBox *coordinateEdit(const char *name, QWidget *parent)
{
    auto *edit = new QSpinBox(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setRange(0, kNoPictureMaximum);
    return edit;
}

} // namespace

THotspotDlg::THotspotDlg(const HelpDocument &doc, QWidget *parent) : QDialog(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("HotspotDlg"));
    setWindowTitle(QStringLiteral("Hotspot"));
    auto *layout = new QHBoxLayout(this);
    ImageCanvas = new HotspotCanvas(this);
    layout->addWidget(ImageCanvas, 0, Qt::AlignTop);
    HotspotList = new QListWidget(this);
    HotspotList->setObjectName(QStringLiteral("HotspotList"));
    layout->addWidget(HotspotList, 1);

    auto *right = new QGridLayout;
    VerticalLabel = new QLabel(QStringLiteral("Vertical:"), this);
    VerticalLabel->setObjectName(QStringLiteral("VerticalLabel"));
    HorizontalLabel = new QLabel(QStringLiteral("Horizontal:"), this);
    HorizontalLabel->setObjectName(QStringLiteral("HorizontalLabel"));
    right->addWidget(HorizontalLabel, 0, 0, 1, 2);
    right->addWidget(VerticalLabel, 1, 0, 1, 2);
    TopLabel = new QLabel(QStringLiteral("Top:"), this);
    LeftLabel = new QLabel(QStringLiteral("Left:"), this);
    BottomLabel = new QLabel(QStringLiteral("Bottom:"), this);
    RightLabel = new QLabel(QStringLiteral("Right:"), this);
    TopEdit = coordinateEdit("TopEdit", this);
    LeftEdit = coordinateEdit("LeftEdit", this);
    BottomEdit = coordinateEdit("BottomEdit", this);
    RightEdit = coordinateEdit("RightEdit", this);
    right->addWidget(TopLabel, 2, 0);
    right->addWidget(TopEdit, 2, 1);
    right->addWidget(LeftLabel, 3, 0);
    right->addWidget(LeftEdit, 3, 1);
    right->addWidget(BottomLabel, 4, 0);
    right->addWidget(BottomEdit, 4, 1);
    right->addWidget(RightLabel, 5, 0);
    right->addWidget(RightEdit, 5, 1);
    ActionLabel = new QLabel(QStringLiteral("Action:"), this);
    ActionComboBox = new QComboBox(this);
    ActionComboBox->setObjectName(QStringLiteral("ActionComboBox"));
    right->addWidget(ActionLabel, 6, 0);
    right->addWidget(ActionComboBox, 6, 1);
    auto *buttons = new QHBoxLayout;
    AddBtn = new QPushButton(QStringLiteral("Add"), this);
    AddBtn->setObjectName(QStringLiteral("AddBtn"));
    // An auto-default button takes Enter when it has the focus; switching that off here and on
    // Delete and Cancel keeps Enter for OK.
    AddBtn->setAutoDefault(false);
    DeleteBtn = new QPushButton(QStringLiteral("Delete"), this);
    DeleteBtn->setObjectName(QStringLiteral("DeleteBtn"));
    DeleteBtn->setAutoDefault(false);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);
    buttons->addWidget(AddBtn);
    buttons->addWidget(DeleteBtn);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    right->addLayout(buttons, 7, 0, 1, 2);
    right->setRowStretch(8, 1);
    layout->addLayout(right);
    resize(804, 285);

    connect(AddBtn, &QPushButton::clicked, this, &THotspotDlg::AddBtnClick);
    connect(DeleteBtn, &QPushButton::clicked, this, &THotspotDlg::DeleteBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &THotspotDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HotspotList, &QListWidget::itemSelectionChanged, this, &THotspotDlg::HotspotListClick);
    for (QSpinBox *edit : {TopEdit, LeftEdit, BottomEdit, RightEdit})
        connect(edit, &QSpinBox::valueChanged, this, &THotspotDlg::EditChange);
    connect(ActionComboBox, &QComboBox::currentIndexChanged, this, &THotspotDlg::EditChange);
}

void THotspotDlg::SetUp(int pictureNumber, const QString &hotspots)
{
    // Stays down through the whole filling, since the changed limits and the refilled action list
    // would otherwise fire EditChange. showSelection raises it at the end.
    m_guard = false;
    m_hotspots = hotspots;
    HotspotList->clear();
    HotspotList->addItems(HotspotTextToLines(m_doc, hotspots));

    // The stored size is there before the picture is decoded, so the edits and the frames work
    // on a picture still loading; its placeholder stands in for the drawing.
    if (pictureNumber >= 1 && pictureNumber <= kMaxImages) {
        // The picture arrays are indexed by the picture number itself, which starts at 1, so
        // nothing is subtracted.
        const auto n = static_cast<std::size_t>(pictureNumber);
        m_width = m_doc.ImageWidths[n];
        m_height = m_doc.ImageHeights[n];
        // Without a stored size the decoded bitmap gives it. A bitmap not decoded yet is null and
        // measures 0 by 0, which ends in the branch for no size below.
        if (m_width <= 0 || m_height <= 0) {
            m_width = m_doc.ImageBitmaps[n].width();
            m_height = m_doc.ImageBitmaps[n].height();
        }
        m_picture = PictureToDraw(m_doc, pictureNumber);
    }
    if (m_width > 0 && m_height > 0) {
        TopEdit->setMaximum(m_height);
        BottomEdit->setMaximum(m_height);
        LeftEdit->setMaximum(m_width);
        RightEdit->setMaximum(m_width);
        HorizontalLabel->setText(QStringLiteral("Horizontal: %1").arg(m_width));
        VerticalLabel->setText(QStringLiteral("Vertical: %1").arg(m_height));
    } else {
        // One missing dimension discards both: 640 by 0 becomes 0 by 0, so later code can treat
        // the size as either whole or absent.
        m_width = 0;
        m_height = 0;
    }

    ActionComboBox->clear();
    ActionComboBox->addItem(QStringLiteral("No Action"));
    // The count comes from the document, so it is held within the action array before it is used
    // as a loop bound.
    const int count = std::clamp(m_doc.ActionCount, 0, kMaxActions);
    // Untitled actions are skipped, so a position in the combo box is not an action number; a
    // hotspot line is tied to its action by title.
    for (int n = 1; n <= count; ++n)
        if (!m_doc.ActionArray[n].Title.isEmpty())
            ActionComboBox->addItem(m_doc.ActionArray[n].Title);
    showSelection();
}

void THotspotDlg::showSelection()
{
    // Each setValue below can fire EditChange. With the guard up, the first one would rewrite the
    // line from one new coordinate and three belonging to the previous selection.
    m_guard = false;
    QListWidgetItem *current = HotspotList->currentItem();
    // The list can have a current item that is not selected; the edits are shown only for one that
    // is both.
    const bool selected = current != nullptr && current->isSelected();
    for (QWidget *w : std::initializer_list<QWidget *>{TopEdit, LeftEdit, BottomEdit, RightEdit, TopLabel, LeftLabel,
                                                       BottomLabel, RightLabel, ActionLabel, ActionComboBox})
        w->setVisible(selected);
    if (selected) {
        const HotspotLine line = ParseHotspotLine(current->text());
        TopEdit->setValue(line.top);
        LeftEdit->setValue(line.left);
        BottomEdit->setValue(line.bottom);
        RightEdit->setValue(line.right);
        // A title missing from the list gives index -1, which leaves the combo box without a
        // choice; EditChange then writes "No Action" for it.
        ActionComboBox->setCurrentIndex(
            ActionComboBox->findText(line.title, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    ImageCanvas->update();
    DeleteBtn->setEnabled(selected);
    m_guard = true;
}

void THotspotDlg::paintCanvas(QPainter &painter) const
{
    const QRect canvas(0, 0, kHotspotCanvas, kHotspotCanvas);
    painter.fillRect(canvas, Qt::white);
    // The picture is stretched to the square whatever its proportions, so the two directions scale
    // separately: on the 200 by 200 canvas a 400 by 100 picture is halved across and doubled down.
    if (!m_picture.isNull())
        painter.drawImage(canvas, m_picture);
    const QListWidgetItem *current = HotspotList->currentItem();
    if (current == nullptr || !current->isSelected())
        return;
    const QRect frame = HotspotFrame(ParseHotspotLine(current->text()), m_width, m_height);
    painter.setPen(Qt::red);
    painter.setBrush(Qt::NoBrush);
    // Normalizing allows for a hotspot whose right or bottom lies before its left or top. drawRect
    // paints its far edges one pixel beyond the rectangle's size, hence the -1: a frame over
    // pixels 0 to 199 gets its last line at 199 and not at 200, outside the canvas.
    painter.drawRect(QRect(frame.topLeft(), frame.bottomRight()).normalized().adjusted(0, 0, -1, -1));
}

void THotspotDlg::ImageCanvasMouseMove(QPoint point)
{
    // With no size there is nothing to scale by, and the labels keep their last text.
    if (m_width <= 0 || m_height <= 0)
        return;
    const QPoint at = HotspotCanvasToPicture(point, m_width, m_height);
    HorizontalLabel->setText(QStringLiteral("Horizontal: %1").arg(at.x()));
    VerticalLabel->setText(QStringLiteral("Vertical: %1").arg(at.y()));
}

void THotspotDlg::EditChange()
{
    QListWidgetItem *current = HotspotList->currentItem();
    if (!m_guard || current == nullptr || !current->isSelected())
        return;
    // The whole line is rebuilt from all the edits, not only the changed one, so they must all
    // belong to the selected line when this runs.
    HotspotLine line;
    line.top = TopEdit->value();
    line.left = LeftEdit->value();
    line.bottom = BottomEdit->value();
    line.right = RightEdit->value();
    line.title = ActionComboBox->currentIndex() >= 0 ? ActionComboBox->currentText() : QStringLiteral("No Action");
    current->setText(HotspotLineText(line));
    ImageCanvas->update();
}

void THotspotDlg::HotspotListClick()
{
    showSelection();
}

void THotspotDlg::AddBtnClick()
{
    HotspotLine line;
    // A new hotspot reaches to the picture's bottom right corner, ready to be narrowed down.
    line.bottom = m_height;
    line.right = m_width;
    line.title = QStringLiteral("No Action");
    // Changing the current row fires HotspotListClick, and the edits still hold the previous
    // line's values until showSelection has replaced them.
    m_guard = false;
    HotspotList->addItem(HotspotLineText(line));
    HotspotList->setCurrentRow(HotspotList->count() - 1);
    showSelection();
}

void THotspotDlg::DeleteBtnClick()
{
    QListWidgetItem *current = HotspotList->currentItem();
    if (current == nullptr || !current->isSelected())
        return;
    m_guard = false;
    // Deleting a QListWidgetItem also takes it out of its list.
    delete current;
    // The list may move on to a neighbouring line after the deletion. Dropping current item and
    // selection means that a second click on Delete cannot remove a line the user did not pick.
    HotspotList->setCurrentItem(nullptr);
    HotspotList->clearSelection();
    showSelection();
}

void THotspotDlg::OKBtnClick()
{
    QStringList lines;
    for (int i = 0; i < HotspotList->count(); ++i)
        lines << HotspotList->item(i)->text();
    // The only change to m_hotspots after SetUp, so Cancel leaves the text as it was given.
    m_hotspots = HotspotLinesToText(m_doc, lines);
    accept();
}
