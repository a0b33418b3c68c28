/*
 * Edits one TLineSegment through the command in CurrentAttrCmd, whose Before holds the values as
 * found and whose After collects the new ones. The constructor builds the controls and then calls
 * FormCreate, which loads the segment into them and copies Before to After. Clicks on the colour
 * grids go straight into After, while figure, text, style and frame choices stay in the widgets
 * until OKBtnClick reads them, writes them to After and the segment alike and sets Changed. Text
 * place, border width and shadow share one decimal word, taken apart in FormCreate and put
 * together in ChosenStyleWord.
 */
#include "diagram/properties/TShapePropertyDlg.h"
#include "platform/CharacterReferences.h"

#include "diagram/commands/TAttrCmd.h"
#include "diagram/properties/PropertyDialogParts.h"
#include "diagram/model/TMultiDoc.h"
#include "runtime/dialogs/ColorPaletteDlg.h"
#include "runtime/draw/Canvas.h"
#include "runtime/draw/DrawingState.h"
#include "runtime/draw/Palette.h"
#include "runtime/draw/ScopedDrawingState.h"
#include "shapes/lines/PolygonFigures.h"
#include "shapes/lines/PolygonStyleWord.h"
#include "shapes/lines/TLineSegment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The TMultiDoc::Method value for which FormCreate offers the interaction frame checkbox.
constexpr std::int16_t kSequenceView = 10;
// Counts characters as shown in the field; the stored form has its own limit in OKBtnClick.
constexpr int kMaxText = 225;

// A figure's picture: clicks choose it, double clicks choose it and apply.
class FigureImage : public QLabel {
public:
    // The picture is drawn once, here, and the label then just shows the pixmap. The dialog
    // pointer is borrowed for the mouse handlers, not owned.
    FigureImage(int figure, TShapePropertyDlg *dialog) : fFigure(figure), fDialog(dialog)
    {
        setObjectName(QStringLiteral("Image%1").arg(figure));
        setProperty("tag", figure);
        QImage image(32, 24, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // Declared before the canvas and so destroyed after it: CurrentCanvas, changed below,
            // must not go on pointing at a local.
            ScopedDrawingState keep;
            Canvas canvas(&image);
            // DrawPolygonFigure takes no canvas argument, so its target has to be set through this
            // global first.
            CurrentCanvas = &canvas;
            SetZoomLevel(4);
            canvas.Pen.Color = 0;
            DrawPolygonFigure(static_cast<std::int16_t>(figure), SRect{2, 2, 30, 22}, false, 0xFFFFFF);
            canvas.end();
        }
        setPixmap(QPixmap::fromImage(image));
    }

protected:
    void mousePressEvent(QMouseEvent *) override { fDialog->ImageClick(fFigure); }
    void mouseDoubleClickEvent(QMouseEvent *) override { fDialog->ImageDblClick(fFigure); }

private:
    int fFigure;
    TShapePropertyDlg *fDialog;
};

// Control needs a constructor taking one string, which is a caption for labels, buttons and boxes
// but the starting text for a line edit. No parent is given here; the layout that receives the
// control provides it.
template <class Control>
Control *named(const QString &name, const QString &caption)
{
    auto *control = new Control(caption);
    control->setObjectName(name);
    return control;
}

} // namespace

TShapePropertyDlg::TShapePropertyDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ShapePropertyDlg"));
    setWindowTitle(QStringLiteral("Shape Properties"));
    fCommand = CurrentAttrCmd;
    // Null when there is no command or its shape is of another class; FormCreate and OKBtnClick
    // then do nothing.
    fSegment = fCommand ? dynamic_cast<TLineSegment *>(fCommand->fShape) : nullptr;

    auto *layout = new QVBoxLayout(this);
    ShapePanel = new QWidget;
    ShapePanel->setObjectName(QStringLiteral("ShapePanel"));
    ShapePanel->setAutoFillBackground(true);
    ShapePanel->setStyleSheet(QStringLiteral("background: white;"));
    auto *figures = new QGridLayout(ShapePanel);
    // Eight figures to a row: figure 10 lands in row 1, column 1, and figure 48 in row 5, column
    // 7. The radios all become children of ShapePanel, which makes Qt treat them as one exclusive
    // set.
    for (int n = 1; n <= 48; ++n) {
        auto *cell = new QHBoxLayout;
        Figures[std::size_t(n - 1)] = named<QRadioButton>(QStringLiteral("S%1").arg(n), QString());
        Images[std::size_t(n - 1)] = new FigureImage(n, this);
        cell->addWidget(Figures[std::size_t(n - 1)]);
        cell->addWidget(Images[std::size_t(n - 1)]);
        figures->addLayout(cell, (n - 1) / 8, (n - 1) % 8);
    }
    layout->addWidget(ShapePanel);

    auto *colours = new QGridLayout;
    colours->addWidget(named<QLabel>(QStringLiteral("Label1"), QStringLiteral("Border Color:")), 0, 0);
    colours->addWidget(BorderColorGrid = MakeColorGrid("BorderColorGrid"), 0, 1);
    colours->addWidget(BorderColorBtn = MakeColorSample("BorderColorBtn"), 0, 2);
    colours->addWidget(FillColorLabel = named<QLabel>(QStringLiteral("FillColorLabel"), QStringLiteral("Fill Color:")),
                       1, 0);
    colours->addWidget(FillColorGrid = MakeColorGrid("FillColorGrid"), 1, 1);
    colours->addWidget(FillColorBtn = MakeColorSample("FillColorBtn"), 1, 2);
    colours->addWidget(TransparentCheckBox = named<QCheckBox>(QStringLiteral("TransparentCheckBox"),
                                                              QStringLiteral("No Fill")),
                       1, 3);
    layout->addLayout(colours);

    auto *textRow = new QHBoxLayout;
    textRow->addWidget(named<QLabel>(QStringLiteral("Label3"), QStringLiteral("Text:")));
    textRow->addWidget(TextEdit = named<QLineEdit>(QStringLiteral("TextEdit"), QString()), 1);
    TextEdit->setMaxLength(kMaxText);
    layout->addLayout(textRow);
    layout->addWidget(FragmentsMemo = named<QLabel>(
                          QStringLiteral("FragmentsMemo"),
                          QStringLiteral("Create multiple fragments in Text field separating each with | character.")));

    auto *groups = new QHBoxLayout;
    TextPositionGroupBox = named<QGroupBox>(QStringLiteral("TextPositionGroupBox"), QStringLiteral("Text Position"));
    auto *positions = new QGridLayout(TextPositionGroupBox);
    // The order carries meaning: entry i stands for digit i + 1 of the style word, so Top-Left is
    // 1, Center-Center 5 and Bottom-Right 9.
    const char *places[] = {"Top-Left",     "Top-Center",  "Top-Right",     "Center-Left", "Center-Center",
                            "Center-Right", "Bottom-Left", "Bottom-Center", "Bottom-Right"};
    for (int i = 0; i < 9; ++i)
        positions->addWidget(TextPositions[std::size_t(i)] = named<QRadioButton>(
                                 QStringLiteral("TextPosition%1").arg(i + 1), QString::fromLatin1(places[i])),
                             i / 3, i % 3);
    TextPositions[4]->setChecked(true);
    groups->addWidget(TextPositionGroupBox);
    BorderWidthGroupBox = named<QGroupBox>(QStringLiteral("BorderWidthGroupBox"), QStringLiteral("Border Width"));
    auto *widths = new QVBoxLayout(BorderWidthGroupBox);
    for (int i = 0; i < 3; ++i)
        widths->addWidget(BorderWidths[std::size_t(i)] = named<QRadioButton>(QStringLiteral("BorderWidth%1").arg(i + 1),
                                                                             QString::number(i + 1)));
    BorderWidths[0]->setChecked(true);
    groups->addWidget(BorderWidthGroupBox);
    ShadowGroupBox = named<QGroupBox>(QStringLiteral("ShadowGroupBox"), QStringLiteral("Shadow"));
    auto *shadows = new QVBoxLayout(ShadowGroupBox);
    // Here the index is the shadow digit itself, with 0 for none.
    const char *shadowNames[] = {"None", "Top-Left", "Top-Right", "Bottom-Left", "Bottom-Right"};
    for (int i = 0; i < 5; ++i)
        shadows->addWidget(Shadows[std::size_t(i)] = named<QRadioButton>(QStringLiteral("Shadow%1").arg(i),
                                                                         QString::fromLatin1(shadowNames[i])));
    Shadows[0]->setChecked(true);
    groups->addWidget(ShadowGroupBox);
    layout->addLayout(groups);

    auto *frameRow = new QHBoxLayout;
    frameRow->addWidget(InteractionFrameCheckBox = named<QCheckBox>(QStringLiteral("InteractionFrameCheckBox"),
                                                                    QStringLiteral("Interaction Frame")));
    OperatorComboBox = new QComboBox;
    OperatorComboBox->setObjectName(QStringLiteral("OperatorComboBox"));
    // An item's index must equal its operator number, since FormCreate selects by number and
    // OKBtnClick stores the current index.
    for (int op = 0; op <= 7; ++op)
        OperatorComboBox->addItem(QString::fromStdString(InteractionFrameOperatorWord(op)));
    frameRow->addWidget(OperatorComboBox);
    layout->addLayout(frameRow);
    // Hidden by default; FormCreate brings these back when the diagram or the segment calls for
    // them.
    InteractionFrameCheckBox->hide();
    OperatorComboBox->hide();
    FragmentsMemo->hide();

    if (fCommand) {
        QDialogButtonBox *buttons = AddPropertyButtons(this, layout, *fCommand);
        // OK must store the values before the dialog closes, so a direct link from accepted to
        // accept is cut and replaced by a handler that does both in that order.
        disconnect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::accepted, this, [this] {
            OKBtnClick();
            accept();
        });
    }
    connect(BorderColorGrid, &TColorGrid::released, this, &TShapePropertyDlg::BorderColorGridMouseUp);
    connect(FillColorGrid, &TColorGrid::released, this, &TShapePropertyDlg::FillColorGridMouseUp);
    connect(InteractionFrameCheckBox, &QCheckBox::clicked, this, &TShapePropertyDlg::InteractionFrameCheckBoxClick);
    // Has to come last, as it fills the controls created above.
    FormCreate();
}

// Takes the segment's present state into Before, starts After as a copy of it, and sets the
// controls to match. Values the user leaves alone therefore reach OKBtnClick unchanged through
// After, such as the colours or a figure type with no radio checked.
void TShapePropertyDlg::FormCreate()
{
    if (!fCommand || !fSegment)
        return;
    TAttrCmd &c = *fCommand;
    TLineSegment &s = *fSegment;
    c.Before.LineStyle = s.fStyle;
    c.Before.DisplayName = s.DisplayName();
    c.Before.Color = s.fColor;
    c.Before.Fill = s.fFill;
    c.Before.PolygonType = s.fPolygonType;
    c.After = c.Before;
    if (s.fPolygonType >= 1 && s.fPolygonType <= 48)
        Figures[std::size_t(s.fPolygonType - 1)]->setChecked(true);
    ShowSampleColor(BorderColorBtn, s.fColor);
    ShowSampleColor(FillColorBtn, PaletteColor(s.fFill));
    TextEdit->setText(ToDisplay(c.Before.DisplayName));
    // The style word is read digit by digit: 439 gives text place 9, border width 3 and shadow 4.
    // The unsigned cast keeps a word with its top bit set from yielding negative digits, which
    // would spoil the indexes below.
    const int style = static_cast<std::uint16_t>(s.fStyle);
    const int place = style % 10;
    // A place digit of 0 names no button and falls back to index 4, the centre.
    TextPositions[std::size_t(place >= 1 && place <= 9 ? place - 1 : 4)]->setChecked(true);
    // A width digit of 0 counts as 1, so the index below cannot go negative.
    const int width = std::max(1, (style / 10) % 10);
    if (width <= 3)
        BorderWidths[std::size_t(width - 1)]->setChecked(true);
    else
        for (QRadioButton *radio : BorderWidths) {
            // Qt refuses to uncheck the checked button of an exclusive set, so exclusivity is
            // lifted for the moment. Without this the default width 1 would stay checked for a
            // segment with a width of 4 to 9.
            radio->setAutoExclusive(false);
            radio->setChecked(false);
            radio->setAutoExclusive(true);
        }
    const int shadow = (style / 100) % 10;
    // Digits 0 and 5 to 9 leave the "None" button checked, as the constructor set it.
    if (shadow >= 1 && shadow <= 4)
        Shadows[std::size_t(shadow)]->setChecked(true);
    TransparentCheckBox->setChecked(s.GetTransparent());
    if (c.fMultiDoc && c.fMultiDoc->Method == kSequenceView) {
        InteractionFrameCheckBox->show();
        // Clamped to the eight items the combo box holds.
        OperatorComboBox->setCurrentIndex(std::clamp<int>(s.GetInteractionFrameOperator(), 0, 7));
    }
    // Tested apart from the diagram's method: an existing frame gets the frame controls even where
    // the checkbox stays hidden. setChecked does not emit clicked, so the controls have to be
    // switched by hand.
    if (s.fPolygonType == kInteractionFrame) {
        InteractionFrameCheckBox->setChecked(true);
        ShowInteractionFrameControls(true);
    }
}

void TShapePropertyDlg::ImageClick(int figure)
{
    if (figure >= 1 && figure <= 48)
        Figures[std::size_t(figure - 1)]->setChecked(true);
}

// Stores the choice at once through OKBtnClick but does not call accept, so the dialog stays open.
void TShapePropertyDlg::ImageDblClick(int figure)
{
    ImageClick(figure);
    OKBtnClick();
}

void TShapePropertyDlg::BorderColorGridMouseUp(int x, int y)
{
    if (!fCommand)
        return;
    // The border is kept as a colour value, while the fill below is kept as a palette index and
    // turned into a colour just for the sample.
    fCommand->After.Color = PaletteColor(PaletteCellAt(x, y));
    ShowSampleColor(BorderColorBtn, fCommand->After.Color);
}

void TShapePropertyDlg::FillColorGridMouseUp(int x, int y)
{
    if (!fCommand)
        return;
    fCommand->After.Fill = static_cast<std::int16_t>(PaletteCellAt(x, y));
    ShowSampleColor(FillColorBtn, PaletteColor(fCommand->After.Fill));
}

void TShapePropertyDlg::InteractionFrameCheckBoxClick()
{
    ShowInteractionFrameControls(InteractionFrameCheckBox->isChecked());
}

// Swaps the two sets of controls. The text field and the border colour are in neither set, since
// they apply to figures and frames alike.
void TShapePropertyDlg::ShowInteractionFrameControls(bool frame)
{
    FragmentsMemo->setVisible(frame);
    OperatorComboBox->setVisible(frame);
    for (QWidget *figureOnly :
         std::initializer_list<QWidget *>{ShapePanel, TextPositionGroupBox, FillColorLabel, FillColorGrid, FillColorBtn,
                                          ShadowGroupBox, BorderWidthGroupBox, TransparentCheckBox})
        figureOnly->setVisible(!frame);
}

// Packs the buttons as place + 10 * width + 100 * shadow. Center-Center with width 2 and a
// Top-Right shadow gives 5 + 20 + 200 = 225; the largest result is 439, well within 16 bits.
std::int16_t TShapePropertyDlg::ChosenStyleWord() const
{
    int place = 5, width = 1, shadow = 0;
    for (int i = 0; i < 9; ++i)
        if (TextPositions[std::size_t(i)]->isChecked())
            place = i + 1;
    for (int i = 0; i < 3; ++i)
        if (BorderWidths[std::size_t(i)]->isChecked())
            width = i + 1;
    for (int i = 1; i < 5; ++i)
        if (Shadows[std::size_t(i)]->isChecked())
            shadow = i;
    return static_cast<std::int16_t>(place + 10 * width + 100 * shadow);
}

void TShapePropertyDlg::OKBtnClick()
{
    if (!fCommand || !fSegment)
        return;
    TAttrCmd &c = *fCommand;
    TLineSegment &s = *fSegment;
    // With no figure checked, After keeps the type FormCreate read.
    for (int i = 0; i < 48; ++i)
        if (Figures[std::size_t(i)]->isChecked())
            c.After.PolygonType = static_cast<std::int16_t>(i + 1);
    const bool frame = InteractionFrameCheckBox->isChecked();
    // Comes after the figure loop so that the frame wins over a figure radio that is still checked
    // behind the hidden panel.
    if (frame)
        c.After.PolygonType = kInteractionFrame;
    s.fPolygonType = c.After.PolygonType;
    s.fColor = c.After.Color;
    s.fFill = c.After.Fill;
    std::string text = FromDisplay(TextEdit->text());
    // The field limits shown characters, but one held as a character reference takes several
    // bytes, so the stored text can be longer than what was typed.
    if (text.size() > 255)
        text = platform::cutCp1252(text, 255); // never half a letter held as a reference
    c.After.DisplayName = text;
    s.SetDisplayName(text);
    c.After.LineStyle = ChosenStyleWord();
    s.fStyle = c.After.LineStyle;
    // Must follow the assignment of fStyle, which would overwrite whatever SetTransparent puts
    // there. Reading the word back keeps After equal to the segment.
    if (TransparentCheckBox->isChecked()) {
        s.SetTransparent(true);
        c.After.LineStyle = s.fStyle;
    }
    // A frame drops the place, width, shadow and "No Fill" choices: the word is cleared first,
    // then the operator is set, and the result is read back into After.
    if (frame) {
        s.fStyle = 0;
        s.SetInteractionFrameOperator(static_cast<std::int16_t>(OperatorComboBox->currentIndex()));
        c.After.LineStyle = s.fStyle;
    }
    c.Changed = true;
}
