#include "objecttask/object/ObjectEventDialogs.h"

#include "diagram/properties/PropertyDialogParts.h"
#include "diagram/model/DiagramViewLink.h"
#include "diagram/model/ShapeIterators.h"
#include "objecttask/object/ObjectEvents.h"
#include "objecttask/object/ObjectWindowDialogs.h"
#include "objecttask/object/TOBJDoc.h"
#include "runtime/text/DelimitedFields.h"
#include "runtime/messages/MsgB.h"
#include "runtime/records/NameList.h"
#include "runtime/dialogs/ColorPaletteDlg.h"
#include "runtime/dialogs/DialogForm.h"
#include "shapes/base/ShapeTypes.h"
#include "shapes/objecttask/TObj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <vector>

namespace {

constexpr int kNameColumn = 0;
constexpr int kTimeColumn = 1;
constexpr int kPositionColumn = 2;
constexpr const char *kDefaultEventLayout = "20|H||1|500|H||1";

template <typename Control>
Control *named(const char *name, const QString &caption)
{
    auto *control = new Control(caption);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

bool wholeNumber(const std::string &text, int &value)
{
    value = 0;
    const char *end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && at == end;
}

int numberOrZero(const std::string &text)
{
    int value = 0;
    return wholeNumber(text, value) ? value : 0;
}

// The event list joins its fields with "|": a bar typed into a cell would shift every later field.
std::string withoutBars(std::string text)
{
    std::erase(text, '|');
    return text;
}

std::string cellText(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? FromDisplay(item->text()) : std::string();
}

void showPaletteColor(QPushButton *panel, int index)
{
    const QColor colour = ToQColor(PaletteSystemColor(index));
    panel->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(colour.name()));
}

// The objects of the document's current diagram, in drawing order.
std::vector<TObj *> diagramObjects(TOBJDoc &document)
{
    std::vector<TObj *> objects;
    ShapeWalk walk;
    TDgmShape *shape = nullptr;
    while (EachDiagramShapeDo(document, walk, shape))
        if (shape->Typ == kObjType)
            if (auto *object = dynamic_cast<TObj *>(shape))
                objects.push_back(object);
    return objects;
}

void redraw(TOBJDoc &document)
{
    if (document.fViewLink)
        document.fViewLink->Redraw();
}

// The axis layout of the current diagram; a diagram without a list gets one with the default axes.
std::string ensureEventLayout(TOBJDoc &document)
{
    if (!document.EventList(document.CurrentLevel)) {
        TypedBlock list;
        AddListName(list, kDefaultEventLayout);
        document.SetEventList(document.CurrentLevel, std::move(list));
    }
    const TypedBlock *list = document.EventList(document.CurrentLevel);
    return list ? GetListName(*list, 1) : std::string(kDefaultEventLayout);
}

} // namespace

// Events and Time ---------------------------------------------------------------------------------------

TEventsTimeDlg::TEventsTimeDlg(TOBJDoc &document) : fObjDoc(document)
{
    setObjectName(QStringLiteral("EventsTimeDlg"));
    setWindowTitle(QStringLiteral("Events and Time"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl = new QTabWidget);
    PageControl->setObjectName(QStringLiteral("PageControl"));

    auto *data = new QWidget;
    data->setObjectName(QStringLiteral("Data"));
    auto *dataLayout = new QHBoxLayout(data);
    dataLayout->addWidget(EventTimeGrid = new QTableWidget(2, 3), 1);
    EventTimeGrid->setObjectName(QStringLiteral("EventTimeGrid"));
    EventTimeGrid->setTabKeyNavigation(true);
    EventTimeGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    auto *rowButtons = new QVBoxLayout;
    rowButtons->addWidget(AddBtn = named<QPushButton>("AddBtn", QStringLiteral("Add")));
    rowButtons->addWidget(RemoveBtn = named<QPushButton>("RemoveBtn", QStringLiteral("Remove")));
    rowButtons->addWidget(UpBtn = named<QPushButton>("UpBtn", QStringLiteral("Up")));
    rowButtons->addWidget(DownBtn = named<QPushButton>("DownBtn", QStringLiteral("Down")));
    rowButtons->addStretch(1);
    dataLayout->addLayout(rowButtons);
    PageControl->addTab(data, QStringLiteral("Data"));

    auto *presentation = new QWidget;
    presentation->setObjectName(QStringLiteral("Presentation"));
    auto *presentationLayout = new QHBoxLayout(presentation);
    const auto axisGroup = [&](const char *caption, const char *prefix, QLineEdit *&position, QRadioButton *&horizontal,
                               QRadioButton *&vertical, QCheckBox *&centered, QPushButton *&colour) {
        auto *group = new QGroupBox(QString::fromLatin1(caption));
        auto *form = new QFormLayout(group);
        const std::string p(prefix);
        form->addRow(QStringLiteral("Position:"), position = new QLineEdit);
        position->setObjectName(QString::fromStdString(p + "PositionEdit"));
        position->setMaxLength(6);
        auto *orientation = new QHBoxLayout;
        orientation->addWidget(horizontal = new QRadioButton(QStringLiteral("Horizontal")));
        orientation->addWidget(vertical = new QRadioButton(QStringLiteral("Vertical")));
        horizontal->setObjectName(QString::fromStdString(p + "HorizontalRadio"));
        vertical->setObjectName(QString::fromStdString(p + "VerticalRadio"));
        form->addRow(orientation);
        form->addRow(
            centered = new QCheckBox(QStringLiteral("Centered Between Next %1").arg(QString::fromLatin1(prefix))));
        centered->setObjectName(QString::fromStdString(p + "CenteredCheckBox"));
        form->addRow(QStringLiteral("Color:"), colour = new QPushButton);
        colour->setObjectName(QString::fromStdString(p + "Color"));
        colour->setAutoDefault(false);
        colour->setFixedSize(40, 20);
        presentationLayout->addWidget(group);
    };
    axisGroup("Events", "Event", EventPositionEdit, EventHorizontalRadio, EventVerticalRadio, EventCenteredCheckBox,
              EventColor);
    axisGroup("Time", "Time", TimePositionEdit, TimeHorizontalRadio, TimeVerticalRadio, TimeCenteredCheckBox,
              TimeColor);
    EventCenteredCheckBox->setText(QStringLiteral("Centered Between Next Event"));
    TimeCenteredCheckBox->setText(QStringLiteral("Centered Between Next Time"));
    PageControl->addTab(presentation, QStringLiteral("Presentation"));

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(
        ObjectEventStateBtn = named<QPushButton>("ObjectEventStateBtn", QStringLiteral("Object Event States")));
    bottom->addStretch(1);
    bottom->addWidget(OKBtn = named<QPushButton>("OKBtn", QStringLiteral("Done")));
    layout->addLayout(bottom);
    for (QPushButton *button : {AddBtn, RemoveBtn, UpBtn, DownBtn, ObjectEventStateBtn})
        button->setAutoDefault(false);
    OKBtn->setDefault(true);

    connect(AddBtn, &QPushButton::clicked, this, &TEventsTimeDlg::AddBtnClick);
    connect(RemoveBtn, &QPushButton::clicked, this, &TEventsTimeDlg::RemoveBtnClick);
    connect(UpBtn, &QPushButton::clicked, this, &TEventsTimeDlg::UpBtnClick);
    connect(DownBtn, &QPushButton::clicked, this, &TEventsTimeDlg::DownBtnClick);
    connect(EventColor, &QPushButton::clicked, this, &TEventsTimeDlg::EventColorClick);
    connect(TimeColor, &QPushButton::clicked, this, &TEventsTimeDlg::TimeColorClick);
    connect(OKBtn, &QPushButton::clicked, this, &TEventsTimeDlg::OKBtnClick);
    connect(ObjectEventStateBtn, &QPushButton::clicked, this, &TEventsTimeDlg::ObjectEventStateBtnClick);
    connect(EventTimeGrid, &QTableWidget::currentCellChanged, this, [this] { EnableBtns(); });
    // A bar typed into a cell is taken out at once.
    connect(EventTimeGrid, &QTableWidget::itemChanged, this, [](QTableWidgetItem *item) {
        if (item->text().contains(QLatin1Char('|')))
            item->setText(item->text().remove(QLatin1Char('|')));
    });
    Init();
}

void TEventsTimeDlg::setRow(int row, const std::string &event, const std::string &time, const std::string &position)
{
    EventTimeGrid->setItem(row, kNameColumn, new QTableWidgetItem(ToDisplay(event)));
    EventTimeGrid->setItem(row, kTimeColumn, new QTableWidgetItem(ToDisplay(time)));
    EventTimeGrid->setItem(row, kPositionColumn, new QTableWidgetItem(ToDisplay(position)));
}

void TEventsTimeDlg::paintColors()
{
    showPaletteColor(EventColor, fEventColorID);
    showPaletteColor(TimeColor, fTimeColorID);
}

void TEventsTimeDlg::Init()
{
    EventTimeGrid->setHorizontalHeaderLabels(
        {QStringLiteral("Event"), QStringLiteral("Time"), QStringLiteral("Position")});
    EventTimeGrid->setColumnWidth(kNameColumn, 200);
    EventTimeGrid->setColumnWidth(kTimeColumn, 200);
    EventTimeGrid->setColumnWidth(kPositionColumn, 42);
    EventTimeGrid->setMinimumWidth(200 + 200 + 42 + 40);
    EventTimeGrid->setRowCount(2);
    setRow(0, "Event 1", "{1 sec}", "200");
    setRow(1, "Event 2", "{1 sec}", "300");
    EventPositionEdit->setText(QStringLiteral("20"));
    TimePositionEdit->setText(QStringLiteral("500"));
    EventHorizontalRadio->setChecked(true);
    TimeHorizontalRadio->setChecked(true);

    const TypedBlock *list = fObjDoc.EventList(fObjDoc.CurrentLevel);
    const std::int16_t count = list ? ListNameCount(*list) : 0;
    if (count > 0) {
        const std::string layout = GetListName(*list, 1);
        const auto field = [&layout](int n) { return GetDelimitedField(layout, "|", n); };
        EventPositionEdit->setText(QString::number(numberOrZero(field(1))));
        (field(2) == "H" ? EventHorizontalRadio : EventVerticalRadio)->setChecked(true);
        EventCenteredCheckBox->setChecked(field(3) == "C");
        fEventColorID = numberOrZero(field(4));
        TimePositionEdit->setText(QString::number(numberOrZero(field(5))));
        (field(6) == "H" ? TimeHorizontalRadio : TimeVerticalRadio)->setChecked(true);
        TimeCenteredCheckBox->setChecked(field(7) == "C");
        fTimeColorID = numberOrZero(field(8));
        if (count > 2)
            EventTimeGrid->setRowCount(count - 1);
        for (std::int16_t n = 2; n <= count; ++n) {
            const std::string item = GetListName(*list, n);
            setRow(n - 2, GetDelimitedField(item, "|", 1), GetDelimitedField(item, "|", 2),
                   GetDelimitedField(item, "|", 3));
        }
    }
    paintColors();
    PageControl->setCurrentIndex(0);
    EventTimeGrid->setCurrentCell(0, kNameColumn);
    EnableBtns();
}

void TEventsTimeDlg::EnableBtns()
{
    const int row = EventTimeGrid->currentRow();
    const int rows = EventTimeGrid->rowCount();
    RemoveBtn->setEnabled(row >= 0 && rows >= 3);
    UpBtn->setEnabled(row > 0);
    DownBtn->setEnabled(row >= 0 && row < rows - 1);
}

void TEventsTimeDlg::AddBtnClick()
{
    const int row = EventTimeGrid->rowCount();
    int previous = 0;
    const int position = row > 0 && wholeNumber(cellText(EventTimeGrid, row - 1, kPositionColumn), previous)
                             ? previous + 100
                             : 100;
    EventTimeGrid->insertRow(row);
    const std::string number = std::to_string(row + 1);
    setRow(row, "Event " + number, "{Time " + number + "}", std::to_string(position));
    EventTimeGrid->setCurrentCell(row, kNameColumn);
    EnableBtns();
}

void TEventsTimeDlg::RemoveBtnClick()
{
    const int row = EventTimeGrid->currentRow();
    if (row < 0 || EventTimeGrid->rowCount() < 3)
        return;
    EventTimeGrid->removeRow(row);
    EventTimeGrid->setCurrentCell(std::min(row, EventTimeGrid->rowCount() - 1), kNameColumn);
    EnableBtns();
}

void TEventsTimeDlg::UpBtnClick()
{
    const int row = EventTimeGrid->currentRow();
    if (row < 1)
        return;
    for (int column = 0; column < 3; ++column) {
        QTableWidgetItem *upper = EventTimeGrid->takeItem(row - 1, column);
        QTableWidgetItem *lower = EventTimeGrid->takeItem(row, column);
        EventTimeGrid->setItem(row - 1, column, lower);
        EventTimeGrid->setItem(row, column, upper);
    }
    EventTimeGrid->setCurrentCell(row - 1, EventTimeGrid->currentColumn());
    EnableBtns();
}

void TEventsTimeDlg::DownBtnClick()
{
    const int row = EventTimeGrid->currentRow();
    if (row < 0 || row >= EventTimeGrid->rowCount() - 1)
        return;
    EventTimeGrid->setCurrentCell(row + 1, EventTimeGrid->currentColumn());
    UpBtnClick();
    EventTimeGrid->setCurrentCell(row + 1, EventTimeGrid->currentColumn());
    EnableBtns();
}

void TEventsTimeDlg::EventColorClick()
{
    TColorPaletteDlg palette(this);
    if (RunObjectDialog(palette) == QDialog::Accepted && palette.fColorID > 0) {
        fEventColorID = palette.fColorID;
        paintColors();
    }
}

void TEventsTimeDlg::TimeColorClick()
{
    TColorPaletteDlg palette(this);
    if (RunObjectDialog(palette) == QDialog::Accepted && palette.fColorID > 0) {
        fTimeColorID = palette.fColorID;
        paintColors();
    }
}

bool TEventsTimeDlg::StoreData()
{
    // A position the list could not be read back with would lose every event of the diagram.
    const auto refuse = [](const std::string &what, QWidget *focus) {
        CustomMessage = what + " must be a whole number.";
        LastError = kCustomMessage;
        ShowLastError();
        LastError = 0;
        if (focus)
            focus->setFocus();
        return false;
    };
    int eventAxis = 0, timeAxis = 0;
    if (!wholeNumber(FromDisplay(EventPositionEdit->text()), eventAxis)) {
        PageControl->setCurrentIndex(1);
        return refuse("The position of the event axis", EventPositionEdit);
    }
    if (!wholeNumber(FromDisplay(TimePositionEdit->text()), timeAxis)) {
        PageControl->setCurrentIndex(1);
        return refuse("The position of the time axis", TimePositionEdit);
    }
    const int rows = EventTimeGrid->rowCount();
    std::vector<std::string> items;
    for (int row = 0; row < rows; ++row) {
        const std::string position = withoutBars(cellText(EventTimeGrid, row, kPositionColumn));
        int value = 0;
        if (!wholeNumber(position, value)) {
            PageControl->setCurrentIndex(0);
            EventTimeGrid->setCurrentCell(row, kPositionColumn);
            return refuse("The position of event " + std::to_string(row + 1), EventTimeGrid);
        }
        items.push_back(withoutBars(cellText(EventTimeGrid, row, kNameColumn)).substr(0, kEventNameChars) + "|"
                        + withoutBars(cellText(EventTimeGrid, row, kTimeColumn)).substr(0, kEventTimeChars) + "|"
                        + position);
    }
    const std::string layout = std::to_string(eventAxis) + (EventHorizontalRadio->isChecked() ? "|H" : "|V")
                               + (EventCenteredCheckBox->isChecked() ? "|C" : "|") + "|" + std::to_string(fEventColorID)
                               + "|" + std::to_string(timeAxis) + (TimeHorizontalRadio->isChecked() ? "|H" : "|V")
                               + (TimeCenteredCheckBox->isChecked() ? "|C" : "|") + "|" + std::to_string(fTimeColorID);
    TypedBlock list;
    AddListName(list, layout);
    for (const std::string &item : items)
        AddListName(list, item);
    fObjDoc.SetEventList(fObjDoc.CurrentLevel, std::move(list));
    for (TObj *object : diagramObjects(fObjDoc))
        SyncTimelineStates(fObjDoc, *object);
    fObjDoc.BumpChangeCount();
    redraw(fObjDoc);
    return true;
}

void TEventsTimeDlg::OKBtnClick()
{
    if (StoreData())
        accept();
}

void TEventsTimeDlg::ObjectEventStateBtnClick()
{
    if (!StoreData())
        return;
    hide();
    ShowObjectEventStates(fObjDoc, std::string());
    accept();
}

// Object Event State ------------------------------------------------------------------------------------

TObjEventStateDlg::TObjEventStateDlg(TOBJDoc &document, const std::string &defaultObject) : fObjDoc(document)
{
    setObjectName(QStringLiteral("ObjEventStateDlg"));
    setWindowTitle(QStringLiteral("Object Event State"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Object:"), ObjectComboBox = new QComboBox);
    form->addRow(QStringLiteral("Event:"), EventComboBox = new QComboBox);
    form->addRow(QStringLiteral("State:"), StateComboBox = new QComboBox);
    ObjectComboBox->setObjectName(QStringLiteral("ObjectComboBox"));
    EventComboBox->setObjectName(QStringLiteral("EventComboBox"));
    StateComboBox->setObjectName(QStringLiteral("StateComboBox"));
    for (QComboBox *box : {ObjectComboBox, EventComboBox, StateComboBox})
        box->setMinimumWidth(220);
    layout->addLayout(form);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(OKBtn = named<QPushButton>("OKBtn", QStringLiteral("Done")));
    layout->addLayout(bottom);

    // Init: the objects with the default one (else the last) chosen, the events with the last.
    fHandling = false;
    const std::string wanted = defaultObject.substr(0, 201);
    int chosen = -1;
    for (TObj *object : diagramObjects(fObjDoc)) {
        const std::string name = object->EntryName().substr(0, 201);
        ObjectComboBox->addItem(ToDisplay(name));
        if (!wanted.empty() && name == wanted)
            chosen = ObjectComboBox->count() - 1;
    }
    ObjectComboBox->setCurrentIndex(chosen >= 0 ? chosen : ObjectComboBox->count() - 1);
    for (const std::string &event : CurrentDiagramEvents(fObjDoc))
        EventComboBox->addItem(ToDisplay(event));
    EventComboBox->setCurrentIndex(EventComboBox->count() - 1);
    fHandling = true;
    BuildStateCombobox();

    connect(ObjectComboBox, &QComboBox::currentIndexChanged, this, &TObjEventStateDlg::BuildStateCombobox);
    connect(EventComboBox, &QComboBox::currentIndexChanged, this, &TObjEventStateDlg::BuildStateCombobox);
    connect(StateComboBox, &QComboBox::currentIndexChanged, this, &TObjEventStateDlg::StateComboBoxChange);
    connect(OKBtn, &QPushButton::clicked, this, &TObjEventStateDlg::OKBtnClick);
}

namespace {

// The last object of the current diagram of that name.
TObj *objectNamed(TOBJDoc &document, const std::string &name)
{
    TObj *found = nullptr;
    for (TObj *object : diagramObjects(document))
        if (object->EntryName().substr(0, 201) == name)
            found = object;
    return found;
}

} // namespace

void TObjEventStateDlg::BuildStateCombobox()
{
    const bool handling = fHandling;
    fHandling = false;
    StateComboBox->clear();
    if (TObj *object = objectNamed(fObjDoc, FromDisplay(ObjectComboBox->currentText()))) {
        const std::int16_t states = ListNameCount(object->fTimingStateNames);
        for (std::int16_t n = 1; n <= states; ++n)
            StateComboBox->addItem(ToDisplay(GetListName(object->fTimingStateNames, n)));
        StateComboBox->setCurrentIndex(StateComboBox->count() - 1);
        const std::string event = FromDisplay(EventComboBox->currentText());
        const std::int16_t items = ListNameCount(object->fTimingTimelineState);
        for (std::int16_t n = 1; n <= items; ++n) {
            const std::string item = GetListName(object->fTimingTimelineState, n);
            const std::size_t bar = item.find('|');
            if (bar != std::string::npos && item.compare(0, bar, event) == 0 && bar == event.size()) {
                const int row = StateComboBox->findText(ToDisplay(item.substr(bar + 1)), Qt::MatchExactly);
                if (row >= 0)
                    StateComboBox->setCurrentIndex(row);
            }
        }
    }
    fHandling = handling;
}

void TObjEventStateDlg::StateComboBoxChange()
{
    if (!fHandling || EventComboBox->currentIndex() < 0 || StateComboBox->currentIndex() < 0)
        return;
    TObj *object = objectNamed(fObjDoc, FromDisplay(ObjectComboBox->currentText()));
    if (!object)
        return;
    const std::string event = FromDisplay(EventComboBox->currentText());
    const std::string replacement = event + "|" + FromDisplay(StateComboBox->currentText());
    const auto forEvent = [&event](const std::string &item) {
        const std::size_t bar = item.find('|');
        return bar != std::string::npos && bar == event.size() && item.compare(0, bar, event) == 0;
    };
    // An object placed after the events were set has no item for them yet: it gets one per event
    // first, so that the choice is not lost.
    bool present = false;
    for (std::int16_t n = 1; n <= ListNameCount(object->fTimingTimelineState) && !present; ++n)
        present = forEvent(GetListName(object->fTimingTimelineState, n));
    if (!present)
        SyncTimelineStates(fObjDoc, *object);
    const std::int16_t items = ListNameCount(object->fTimingTimelineState);
    for (std::int16_t n = 1; n <= items; ++n)
        if (forEvent(GetListName(object->fTimingTimelineState, n)))
            SetListName(object->fTimingTimelineState, n, replacement);
    redraw(fObjDoc);
}

void TObjEventStateDlg::OKBtnClick()
{
    fObjDoc.BumpChangeCount();
    redraw(fObjDoc);
    accept();
}

// The view's side --------------------------------------------------------------------------------------

void ShowObjectEventStates(TOBJDoc &document, const std::string &defaultObject)
{
    TObjEventStateDlg dialog(document, defaultObject);
    SetUpCreatedDialog(&dialog);
    RunObjectDialog(dialog);
}

bool TimingAxisPress(TOBJDoc &document, SPoint point)
{
    if (document.Method != ObjectView::Timing)
        return false;
    const std::string layout = ensureEventLayout(document);
    const int eventAxis = numberOrZero(GetDelimitedField(layout, "|", 1));
    const int timeAxis = numberOrZero(GetDelimitedField(layout, "|", 5));
    const QFontMetrics metrics(
        QFont(ToDisplay(document.fDocInfo.WindowsStdTextFont), std::max<int>(1, document.fDocInfo.WindowsStdTextSize)));
    const int right = metrics.horizontalAdvance(QStringLiteral("Event")) + 12;
    if (point.X < 8 || point.X > right)
        return false;
    const int height = metrics.height();
    const bool onEvent = point.Y >= eventAxis && point.Y <= eventAxis + height;
    const bool onTime = point.Y >= timeAxis && point.Y <= timeAxis + height;
    if (!onEvent && !onTime)
        return false;
    TEventsTimeDlg dialog(document);
    SetUpCreatedDialog(&dialog);
    RunObjectDialog(dialog);
    return true;
}
