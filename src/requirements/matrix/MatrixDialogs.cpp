#include "requirements/matrix/MatrixDialogs.h"

#include "platform/CodePage.h"
#include "requirements/matrix/MatrixQuery.h"
#include "requirements/matrix/TMatrixForm.h"
#include "requirements/document/TRqtDoc.h"
#include "runtime/messages/MsgB.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

using namespace rqtmatrix;

constexpr MessageNumber kConfirmDeleteView = 2758;
constexpr MessageNumber kConfirmDeleteQuery = 2759;
constexpr MessageNumber kUnnamedView = 2760;
constexpr MessageNumber kUnnamedQuery = 2761;
constexpr MessageNumber kInvalidSyntax = 2762;

QString q(const std::string &text)
{
    return platform::fromCp1252(text);
}

std::string s(const QString &text)
{
    return platform::toCp1252(text);
}

bool lessIgnoringCase(const std::string &a, const std::string &b)
{
    return LowerText(a) < LowerText(b);
}

// Field names of the table, sorted ignoring case.
std::vector<std::string> sortedFieldNames(const TemplateFieldsType &fields)
{
    std::vector<std::string> names;
    for (int i = 0; i < fields.FieldCount; ++i)
        names.push_back(fields.FieldNames[std::size_t(i)]);
    std::stable_sort(names.begin(), names.end(), lessIgnoringCase);
    return names;
}

// The "Requirements Document" or "Users" group: "All" or one name.
struct ScopeGroup {
    QGroupBox *box = nullptr;
    QRadioButton *all = nullptr;
    QRadioButton *one = nullptr;
    QLineEdit *name = nullptr;

    ScopeGroup(const QString &title, const QString &label, QWidget *parent)
    {
        box = new QGroupBox(title, parent);
        all = new QRadioButton(QStringLiteral("All"), box);
        one = new QRadioButton(label, box);
        name = new QLineEdit(box);
        auto *layout = new QGridLayout(box);
        layout->addWidget(all, 0, 0);
        layout->addWidget(one, 1, 0);
        layout->addWidget(name, 1, 1);
    }
    void set(bool allOn, const std::string &text)
    {
        all->setChecked(allOn);
        one->setChecked(!allOn);
        name->setText(q(text));
    }
};

// The twin managing dialogs over views or queries.
struct ManagedItems {
    QString title;
    QString noun; // "View" or "Query"
    std::function<std::vector<std::pair<std::int32_t, std::string>>()> list;
    std::function<std::int32_t()> add;
    std::function<void(std::int32_t from, std::int32_t to)> copy;
    std::function<bool(std::int32_t)> edit; // false: the item went
    std::function<void(std::int32_t)> remove;
    std::function<std::string(std::int32_t)> name;
    std::function<std::int32_t(const std::string &)> lowestID;
    MessageNumber confirmDelete;
};

void runManager(QWidget *parent, const ManagedItems &items)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(items.title);
    dialog.setObjectName(items.noun == QStringLiteral("View") ? QStringLiteral("TManageViewsDlg")
                                                              : QStringLiteral("TManageQueryDlg"));
    auto *list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("List"));
    auto *addBtn = new QPushButton(QStringLiteral("Add ") + items.noun, &dialog);
    auto *editBtn = new QPushButton(QStringLiteral("Edit ") + items.noun, &dialog);
    auto *deleteBtn = new QPushButton(QStringLiteral("Delete ") + items.noun, &dialog);
    auto *cloneBtn = new QPushButton(QStringLiteral("Clone ") + items.noun, &dialog);
    auto *doneBtn = new QPushButton(QStringLiteral("Done"), &dialog);
    addBtn->setObjectName(QStringLiteral("AddBtn"));
    editBtn->setObjectName(QStringLiteral("EditBtn"));
    deleteBtn->setObjectName(QStringLiteral("DeleteBtn"));
    cloneBtn->setObjectName(QStringLiteral("CloneBtn"));
    doneBtn->setObjectName(QStringLiteral("DoneBtn"));
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {addBtn, editBtn, deleteBtn, cloneBtn})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(doneBtn);
    auto *layout = new QHBoxLayout(&dialog);
    layout->addWidget(list, 1);
    layout->addLayout(buttons);

    std::int32_t current = 0;
    for (const auto &[id, name] : items.list())
        list->addItem(q(name));
    const auto setButtons = [&] {
        const bool selected = list->currentRow() >= 0 && list->currentItem() && list->currentItem()->isSelected();
        const bool room = list->count() < 500;
        addBtn->setEnabled(room);
        editBtn->setEnabled(selected);
        deleteBtn->setEnabled(selected);
        cloneBtn->setEnabled(selected && room);
    };
    const auto choose = [&] {
        current = list->currentItem() ? items.lowestID(s(list->currentItem()->text())) : 0;
        setButtons();
    };
    const auto edit = [&](std::int32_t id, int row) {
        if (id == 0)
            return;
        if (items.edit(id)) {
            if (QListWidgetItem *item = list->item(row))
                item->setText(q(items.name(id)));
        } else {
            delete list->takeItem(row);
            current = 0;
            list->clearSelection();
        }
        setButtons();
    };
    const auto appendNew = [&](std::int32_t id) {
        if (id == 0)
            return;
        list->addItem(q(items.name(id)));
        list->setCurrentRow(list->count() - 1);
        current = id;
        edit(id, list->count() - 1);
    };
    QObject::connect(list, &QListWidget::itemClicked, &dialog, [&] { choose(); });
    QObject::connect(list, &QListWidget::currentRowChanged, &dialog, [&] { choose(); });
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, [&] {
        choose();
        edit(current, list->currentRow());
    });
    QObject::connect(addBtn, &QPushButton::clicked, &dialog, [&] { appendNew(items.add()); });
    QObject::connect(editBtn, &QPushButton::clicked, &dialog, [&] { edit(current, list->currentRow()); });
    QObject::connect(cloneBtn, &QPushButton::clicked, &dialog, [&] {
        if (current == 0)
            return;
        const std::int32_t from = current;
        const std::int32_t id = items.add();
        if (id == 0)
            return;
        items.copy(from, id);
        appendNew(id);
    });
    QObject::connect(deleteBtn, &QPushButton::clicked, &dialog, [&] {
        if (current == 0 || !AskYesNo(items.confirmDelete))
            return;
        items.remove(current);
        delete list->takeItem(list->currentRow());
        current = 0;
        list->clearSelection();
        list->setCurrentRow(-1);
        setButtons();
    });
    QObject::connect(doneBtn, &QPushButton::clicked, &dialog, &QDialog::accept);
    setButtons();
    dialog.exec();
}

} // namespace

void RunManageViewsDialog(TMatrixForm &form)
{
    MatrixModel &m = form.Model();
    ManagedItems items;
    items.title = QStringLiteral("Manage Views");
    items.noun = QStringLiteral("View");
    items.list = [&m] {
        std::vector<std::pair<std::int32_t, std::string>> out;
        for (std::int32_t id = 1; id <= m.Settings.MaxView; ++id)
            if (m.Settings.Views[std::size_t(id)].Used)
                out.emplace_back(id, m.Settings.Views[std::size_t(id)].Name);
        return out;
    };
    items.add = [&m] { return m.AddView(); };
    items.copy = [&m](std::int32_t from, std::int32_t to) {
        m.Settings.Views[std::size_t(to)] = m.Settings.Views[std::size_t(from)];
        m.Settings.Views[std::size_t(to)].Name.clear();
    };
    items.edit = [&form](std::int32_t id) { return EditView(form, id); };
    items.remove = [&m](std::int32_t id) { m.Settings.Views[std::size_t(id)].Used = false; };
    items.name = [&m](std::int32_t id) { return m.Settings.Views[std::size_t(id)].Name; };
    items.lowestID = [&m](const std::string &name) { return m.ViewNameToID(name); };
    items.confirmDelete = kConfirmDeleteView;
    runManager(&form, items);
}

void RunManageQueryDialog(TMatrixForm &form)
{
    MatrixModel &m = form.Model();
    ManagedItems items;
    items.title = QStringLiteral("Manage Query");
    items.noun = QStringLiteral("Query");
    items.list = [&m] {
        std::vector<std::pair<std::int32_t, std::string>> out;
        for (std::int32_t id = 1; id <= m.Settings.MaxQuery; ++id)
            if (m.Settings.Queries[std::size_t(id)].Used)
                out.emplace_back(id, m.Settings.Queries[std::size_t(id)].Name);
        return out;
    };
    items.add = [&m] { return m.AddQuery(); };
    items.copy = [&m](std::int32_t from, std::int32_t to) {
        m.Settings.Queries[std::size_t(to)] = m.Settings.Queries[std::size_t(from)];
        m.Settings.Queries[std::size_t(to)].Name.clear();
    };
    items.edit = [&form](std::int32_t id) { return EditQuery(form, id); };
    items.remove = [&m](std::int32_t id) { m.Settings.Queries[std::size_t(id)].Used = false; };
    items.name = [&m](std::int32_t id) { return m.Settings.Queries[std::size_t(id)].Name; };
    items.lowestID = [&m](const std::string &name) { return m.QueryNameToID(name); };
    items.confirmDelete = kConfirmDeleteQuery;
    runManager(&form, items);
}

// "Edit View" -------------------------------------------------------------------------------------

bool EditView(TMatrixForm &form, std::int32_t viewID)
{
    MatrixModel &m = form.Model();
    if (viewID < 1 || viewID > m.Settings.MaxView)
        return false;
    ViewRec &view = m.Settings.Views[std::size_t(viewID)];
    const TemplateFieldsType &fields = m.Fields;
    const std::string oldName = view.Name;

    QDialog dialog(&form);
    dialog.setObjectName(QStringLiteral("TEditViewDlg"));
    dialog.setWindowTitle(QStringLiteral("Edit View"));
    auto *nameEdit = new QLineEdit(q(view.Name), &dialog);
    nameEdit->setObjectName(QStringLiteral("ViewName"));
    auto *notes = new QPlainTextEdit(q(view.Notes), &dialog);
    notes->setObjectName(QStringLiteral("Notes"));
    notes->setMaximumHeight(60);
    ScopeGroup project(QStringLiteral("Requirements Document"), QStringLiteral("Name:"), &dialog);
    project.set(view.AllProjects, view.Project);
    ScopeGroup users(QStringLiteral("Users"), QStringLiteral("User:"), &dialog);
    users.set(view.AllUsers, view.User);

    auto *inView = new QListWidget(&dialog);
    inView->setObjectName(QStringLiteral("FieldsInView"));
    inView->setDragDropMode(QAbstractItemView::InternalMove);
    auto *notInView = new QListWidget(&dialog);
    notInView->setObjectName(QStringLiteral("FieldsNotInView"));
    auto *filter = new QComboBox(&dialog);
    filter->setObjectName(QStringLiteral("TemplateFilter"));
    auto *toView = new QPushButton(QStringLiteral("<"), &dialog);
    auto *fromView = new QPushButton(QStringLiteral(">"), &dialog);
    auto *up = new QPushButton(QStringLiteral("Up"), &dialog);
    auto *down = new QPushButton(QStringLiteral("Down"), &dialog);
    toView->setObjectName(QStringLiteral("AddFieldBtn"));
    fromView->setObjectName(QStringLiteral("RemoveFieldBtn"));
    auto *width = new QSpinBox(&dialog);
    width->setObjectName(QStringLiteral("ColumnWidth"));
    width->setRange(-32768, 32767);

    std::vector<int> widths(std::size_t(kMaxTemplateFields) + 1, 50);
    int lastSelected = 0;
    for (const ViewField &field : view.ViewFields) {
        if (field.FieldName.empty() || inView->count() >= kMaxViewFields)
            break;
        const int p = FindTemplateField(fields, field.FieldName);
        if (p == 0)
            continue;
        inView->addItem(q(field.FieldName));
        widths[std::size_t(p)] = field.ColumnWidth;
    }
    filter->addItem(QStringLiteral("All Templates"));
    for (int i = 0; i < fields.FieldCount; ++i) {
        const std::string &names = fields.TemplateNames[std::size_t(i)];
        std::size_t start = 0;
        while (start <= names.size() && !names.empty()) {
            std::size_t bar = names.find('|', start);
            if (bar == std::string::npos)
                bar = names.size();
            const QString name = q(names.substr(start, bar - start));
            if (!name.isEmpty() && filter->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
                filter->addItem(name);
            start = bar + 1;
        }
    }
    const auto shownByFilter = [&](int position) {
        if (filter->currentIndex() <= 0)
            return true;
        const std::string &names = fields.TemplateNames[std::size_t(position - 1)];
        if (names.empty())
            return true;
        const std::string chosen = s(filter->currentText());
        std::size_t start = 0;
        while (start <= names.size()) {
            std::size_t bar = names.find('|', start);
            if (bar == std::string::npos)
                bar = names.size();
            if (names.substr(start, bar - start) == chosen)
                return true;
            start = bar + 1;
        }
        return false;
    };
    const auto rebuildNotInView = [&] {
        notInView->clear();
        std::vector<std::string> names;
        for (int p = 1; p <= fields.FieldCount; ++p) {
            const QString name = q(fields.FieldNames[std::size_t(p - 1)]);
            if (inView->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty() && shownByFilter(p))
                names.push_back(fields.FieldNames[std::size_t(p - 1)]);
        }
        std::stable_sort(names.begin(), names.end(), lessIgnoringCase);
        for (const std::string &name : names)
            notInView->addItem(q(name));
    };
    rebuildNotInView();

    std::array<QComboBox *, kSortKeys> sortLists{};
    std::array<QRadioButton *, kSortKeys> ascending{};
    auto *sortBox = new QGroupBox(QStringLiteral("Sort"), &dialog);
    auto *sortLayout = new QGridLayout(sortBox);
    const std::vector<std::string> allNames = sortedFieldNames(fields);
    for (int k = 0; k < kSortKeys; ++k) {
        sortLists[std::size_t(k)] = new QComboBox(sortBox);
        sortLists[std::size_t(k)]->setObjectName(QStringLiteral("SortField%1").arg(k + 1));
        sortLists[std::size_t(k)]->addItem(QString());
        for (const std::string &name : allNames)
            sortLists[std::size_t(k)]->addItem(q(name));
        const int found = sortLists[std::size_t(k)]->findText(q(view.SortFields[std::size_t(k)].FieldName),
                                                              Qt::MatchExactly | Qt::MatchCaseSensitive);
        sortLists[std::size_t(k)]->setCurrentIndex(found);
        ascending[std::size_t(k)] = new QRadioButton(QStringLiteral("Ascending"), sortBox);
        auto *descending = new QRadioButton(QStringLiteral("Descending"), sortBox);
        auto *group = new QButtonGroup(sortBox);
        group->addButton(ascending[std::size_t(k)]);
        group->addButton(descending);
        ascending[std::size_t(k)]->setChecked(view.SortFields[std::size_t(k)].AscendingOrder);
        descending->setChecked(!view.SortFields[std::size_t(k)].AscendingOrder);
        sortLayout->addWidget(sortLists[std::size_t(k)], k, 0);
        sortLayout->addWidget(ascending[std::size_t(k)], k, 1);
        sortLayout->addWidget(descending, k, 2);
    }

    const auto positionOf = [&](const QListWidgetItem *item) {
        return item ? FindTemplateField(fields, s(item->text())) : 0;
    };
    const auto setButtons = [&] {
        if (lastSelected > 0) {
            if (const int p = positionOf(inView->item(lastSelected - 1)))
                widths[std::size_t(p)] = width->value();
        }
        const int row = inView->currentItem() && inView->currentItem()->isSelected() ? inView->currentRow() : -1;
        toView->setEnabled(notInView->currentItem() && notInView->currentItem()->isSelected()
                           && inView->count() < kMaxViewFields);
        fromView->setEnabled(row >= 0);
        up->setEnabled(row > 0);
        down->setEnabled(row >= 0 && row + 1 < inView->count());
        width->setEnabled(row >= 0);
        lastSelected = row + 1;
        if (row >= 0) {
            const QSignalBlocker block(width);
            width->setValue(widths[std::size_t(positionOf(inView->item(row)))]);
        }
    };
    const auto addField = [&] {
        QListWidgetItem *item = notInView->currentItem();
        // A view holds 20 fields: further ones are refused.
        if (!item || inView->count() >= kMaxViewFields)
            return;
        if (const int p = positionOf(item))
            widths[std::size_t(p)] = 50;
        inView->addItem(item->text());
        delete notInView->takeItem(notInView->row(item));
        setButtons();
    };
    QObject::connect(toView, &QPushButton::clicked, &dialog, addField);
    QObject::connect(notInView, &QListWidget::itemDoubleClicked, &dialog, addField);
    QObject::connect(fromView, &QPushButton::clicked, &dialog, [&] {
        const int row = inView->currentRow();
        if (row < 0)
            return;
        lastSelected = 0;
        delete inView->takeItem(row);
        inView->setCurrentRow(-1);
        rebuildNotInView();
        setButtons();
    });
    const auto move = [&](int by) {
        const int row = inView->currentRow();
        const int to = row + by;
        if (row < 0 || to < 0 || to >= inView->count())
            return;
        setButtons();
        QListWidgetItem *item = inView->takeItem(row);
        inView->insertItem(to, item);
        lastSelected = 0;
        inView->setCurrentRow(to);
        setButtons();
    };
    QObject::connect(up, &QPushButton::clicked, &dialog, [&] { move(-1); });
    QObject::connect(down, &QPushButton::clicked, &dialog, [&] { move(1); });
    QObject::connect(inView, &QListWidget::itemSelectionChanged, &dialog, setButtons);
    QObject::connect(notInView, &QListWidget::itemSelectionChanged, &dialog, setButtons);
    QObject::connect(inView->model(), &QAbstractItemModel::rowsMoved, &dialog, [&] {
        lastSelected = 0;
        setButtons();
    });
    QObject::connect(filter, &QComboBox::currentIndexChanged, &dialog, rebuildNotInView);

    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto *form1 = new QFormLayout;
    form1->addRow(QStringLiteral("View Name:"), nameEdit);
    form1->addRow(QStringLiteral("Notes:"), notes);
    auto *scopes = new QHBoxLayout;
    scopes->addWidget(project.box);
    scopes->addWidget(users.box);
    auto *lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Fields In View:"), &dialog), 0, 0);
    lists->addWidget(filter, 0, 2);
    lists->addWidget(new QLabel(QStringLiteral("Fields Not In View:"), &dialog), 1, 2);
    lists->addWidget(inView, 1, 0, 6, 1);
    lists->addWidget(toView, 1, 1);
    lists->addWidget(fromView, 2, 1);
    lists->addWidget(up, 3, 1);
    lists->addWidget(down, 4, 1);
    lists->addWidget(new QLabel(QStringLiteral("Column Width In Pixels:"), &dialog), 5, 1);
    lists->addWidget(width, 6, 1);
    lists->addWidget(notInView, 2, 2, 5, 1);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addLayout(form1);
    layout->addLayout(scopes);
    layout->addLayout(lists);
    layout->addWidget(sortBox);
    layout->addWidget(box);
    setButtons();

    if (dialog.exec() == QDialog::Accepted) {
        setButtons();
        view.Name = s(nameEdit->text());
        view.Notes = s(notes->toPlainText());
        view.AllProjects = project.all->isChecked();
        view.Project = s(project.name->text());
        view.AllUsers = users.all->isChecked();
        view.User = s(users.name->text());
        int k = 0;
        for (; k < inView->count() && k < kMaxViewFields; ++k) {
            const int p = positionOf(inView->item(k));
            view.ViewFields[std::size_t(k)] = {s(inView->item(k)->text()),
                                               std::int16_t(widths[std::size_t(std::max(p, 0))])};
        }
        for (; k < kMaxViewFields; ++k)
            view.ViewFields[std::size_t(k)] = {};
        for (int key = 0; key < kSortKeys; ++key)
            view.SortFields[std::size_t(key)] = {s(sortLists[std::size_t(key)]->currentText()),
                                                 ascending[std::size_t(key)]->isChecked()};
    }
    if (view.Name.empty()) {
        if (oldName.empty() || AskYesNo(kUnnamedView)) {
            view.Used = false;
            return false;
        }
        view.Name = oldName;
    }
    return true;
}

// "Edit Query" ------------------------------------------------------------------------------------

namespace {

struct RuleRow {
    QComboBox *field = nullptr;
    QComboBox *rule = nullptr;
    QComboBox *value = nullptr;
};

void addRuleChoices(const TemplateFieldsType &fields, QComboBox *combo, const std::string &fieldName,
                    const std::string &rule)
{
    const QSignalBlocker block(combo);
    combo->clear();
    const int p = fieldName.empty() ? 0 : FindTemplateField(fields, fieldName);
    if (p == 0)
        return;
    for (const std::string &choice : RuleChoices(fields.FieldTypes[std::size_t(p - 1)]))
        combo->addItem(q(choice));
    combo->setCurrentIndex(combo->findText(q(rule), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void addRuleValues(const TemplateFieldsType &fields, QComboBox *combo, const std::string &fieldName, bool scripted,
                   const std::string &value)
{
    const QSignalBlocker block(combo);
    combo->clear();
    combo->setEditable(true);
    const int p = fieldName.empty() ? 0 : FindTemplateField(fields, fieldName);
    if (p == 0) {
        combo->setEditText(QString());
        return;
    }
    const std::size_t i = std::size_t(p - 1);
    if (fields.FieldTypes[i] == IsDate) {
        if (!scripted)
            combo->addItems(
                {QStringLiteral("Yesterday (-1)"), QStringLiteral("Today (0)"), QStringLiteral("Tommorrow (+1)")});
        combo->setEditText(q(value));
        return;
    }
    if (fields.FieldTypes[i] == IsBoolean) {
        combo->setEditable(false);
        combo->addItems({QStringLiteral("true"), QStringLiteral("false")});
        combo->setCurrentIndex(std::max(0, combo->findText(q(value))));
        return;
    }
    if (!fields.FieldChoices[i].empty() && fields.FieldChoiceTypes[i] != IsScript && !scripted) {
        combo->addItems(q(fields.FieldChoices[i]).split(QLatin1Char('|')));
        if (fields.FieldChoiceTypes[i] == IsEnforced) {
            combo->setEditable(false);
            combo->setCurrentIndex(std::max(0, combo->findText(q(value), Qt::MatchExactly | Qt::MatchCaseSensitive)));
            return;
        }
    }
    combo->setEditText(q(value));
}

} // namespace

bool EditQuery(TMatrixForm &form, std::int32_t queryID)
{
    MatrixModel &m = form.Model();
    if (queryID < 1 || queryID > m.Settings.MaxQuery)
        return false;
    QueryRec &query = m.Settings.Queries[std::size_t(queryID)];
    const QueryRec kept = query;
    const TemplateFieldsType &fields = m.Fields;

    QDialog dialog(&form);
    dialog.setObjectName(QStringLiteral("TEditQueryDlg"));
    dialog.setWindowTitle(QStringLiteral("Edit Query"));
    auto *nameEdit = new QLineEdit(q(query.Name), &dialog);
    nameEdit->setObjectName(QStringLiteral("QueryName"));
    auto *notes = new QPlainTextEdit(q(query.Notes), &dialog);
    notes->setObjectName(QStringLiteral("Notes"));
    notes->setMaximumHeight(60);
    auto *caseSensitive = new QCheckBox(QStringLiteral("Case Sensitive Comparisions"), &dialog);
    caseSensitive->setObjectName(QStringLiteral("CaseSensitive"));
    caseSensitive->setChecked(query.CaseSensitive);
    ScopeGroup project(QStringLiteral("Requirements Document"), QStringLiteral("Name:"), &dialog);
    project.set(query.AllProjects, query.Project);
    ScopeGroup users(QStringLiteral("Users"), QStringLiteral("User:"), &dialog);
    users.set(query.AllUsers, query.User);
    auto *condition = new QLineEdit(q(query.Condition), &dialog);
    condition->setObjectName(QStringLiteral("Condition"));
    auto *display = new QComboBox(&dialog);
    display->setObjectName(QStringLiteral("QueryDisplay"));
    display->setEditable(true);
    display->addItem(QString::fromLatin1(kCurrentView));
    display->addItem(QString::fromLatin1(kAllData));
    for (std::int32_t id = 1; id <= m.Settings.MaxView; ++id) {
        const ViewRec &view = m.Settings.Views[std::size_t(id)];
        const bool offered = (view.AllProjects || LowerText(view.Project) == LowerText(s(project.name->text())))
                             && (view.AllUsers || LowerText(view.User) == LowerText(m.UserName));
        if (view.Used && offered)
            display->addItem(q(view.Name));
    }
    const int shown = display->findText(q(query.QueryDisplay), Qt::MatchExactly | Qt::MatchCaseSensitive);
    display->setCurrentIndex(shown);
    if (shown < 0)
        display->setEditText(QString());

    auto *rulesBox = new QGroupBox(QStringLiteral("Rules"), &dialog);
    auto *rulesLayout = new QGridLayout(rulesBox);
    std::array<RuleRow, kRules> rows{};
    const std::vector<std::string> names = sortedFieldNames(fields);
    for (int n = 0; n < kRules; ++n) {
        RuleRow &row = rows[std::size_t(n)];
        row.field = new QComboBox(rulesBox);
        row.rule = new QComboBox(rulesBox);
        row.value = new QComboBox(rulesBox);
        row.field->setObjectName(QStringLiteral("FieldName%1").arg(n + 1));
        row.rule->setObjectName(QStringLiteral("Rule%1").arg(n + 1));
        row.value->setObjectName(QStringLiteral("Value%1").arg(n + 1));
        row.field->setMinimumContentsLength(12);
        row.rule->setMinimumContentsLength(14);
        row.value->setMinimumContentsLength(16);
        row.field->addItem(QString());
        for (const std::string &name : names)
            row.field->addItem(q(name));
        const RuleRec &rule = query.Rules[std::size_t(n)];
        row.field->setCurrentIndex(
            std::max(0, row.field->findText(q(rule.FieldName), Qt::MatchExactly | Qt::MatchCaseSensitive)));
        addRuleChoices(fields, row.rule, s(row.field->currentText()), rule.Rule);
        addRuleValues(fields, row.value, s(row.field->currentText()), s(row.rule->currentText()) == "run script",
                      rule.Value);
        rulesLayout->addWidget(new QLabel(QString(QChar(u'A' + n)), rulesBox), n, 0);
        rulesLayout->addWidget(row.field, n, 1);
        rulesLayout->addWidget(row.rule, n, 2);
        rulesLayout->addWidget(row.value, n, 3);
        QObject::connect(row.field, &QComboBox::currentIndexChanged, &dialog, [&, n] {
            RuleRow &r = rows[std::size_t(n)];
            const RuleRec &stored = query.Rules[std::size_t(n)];
            addRuleChoices(fields, r.rule, s(r.field->currentText()), stored.Rule);
            addRuleValues(fields, r.value, s(r.field->currentText()), s(r.rule->currentText()) == "run script",
                          stored.Value);
        });
        QObject::connect(row.rule, &QComboBox::currentIndexChanged, &dialog, [&, n] {
            RuleRow &r = rows[std::size_t(n)];
            addRuleValues(fields, r.value, s(r.field->currentText()), s(r.rule->currentText()) == "run script",
                          query.Rules[std::size_t(n)].Value);
        });
    }

    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    box->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OkBtn"));
    auto *formLayout = new QFormLayout;
    formLayout->addRow(QStringLiteral("Query Name:"), nameEdit);
    formLayout->addRow(QStringLiteral("Notes:"), notes);
    formLayout->addRow(caseSensitive);
    auto *scopes = new QHBoxLayout;
    scopes->addWidget(project.box);
    scopes->addWidget(users.box);
    auto *conditionForm = new QFormLayout;
    conditionForm->addRow(QStringLiteral("Condition:"), condition);
    // A label shows a doubled ampersand as one.
    conditionForm->addRow(new QLabel(QStringLiteral("Example Condition: A & B | (~ C)"), &dialog));
    conditionForm->addRow(
        new QLabel(QStringLiteral("where & = AND, ^ = Exclusive OR, | = Inclusive OR, ~ = NOT"), &dialog));
    conditionForm->addRow(QStringLiteral("Display Query In View:"), display);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addLayout(formLayout);
    layout->addLayout(scopes);
    layout->addWidget(rulesBox);
    layout->addLayout(conditionForm);
    layout->addWidget(box);

    const auto take = [&] {
        query.Name = s(nameEdit->text());
        query.Notes = s(notes->toPlainText());
        query.CaseSensitive = caseSensitive->isChecked();
        query.AllProjects = project.all->isChecked();
        query.Project = s(project.name->text());
        query.AllUsers = users.all->isChecked();
        query.User = s(users.name->text());
        query.Condition = NormalizeCondition(s(condition->text()));
        query.QueryDisplay = s(display->currentText());
        for (std::size_t n = 0; n < std::size_t(kRules); ++n)
            query.Rules[n] = {s(rows[n].field->currentText()), s(rows[n].rule->currentText()),
                              s(rows[n].value->currentText())};
    };
    QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(box, &QDialogButtonBox::accepted, &dialog, [&] {
        take();
        bool syntaxFault = false;
        const std::string error = QueryValidationError(query, syntaxFault);
        if (syntaxFault) {
            LastError = kInvalidSyntax;
            ShowLastError();
            LastError = 0;
            return;
        }
        if (!error.empty()) {
            CustomMessage = error;
            LastError = kCustomMessage;
            ShowLastError();
            LastError = 0;
            return;
        }
        for (std::size_t n = 0; n < std::size_t(kRules); ++n) {
            const RuleRec &rule = query.Rules[n];
            const int p = rule.FieldName.empty() ? 0 : FindTemplateField(fields, rule.FieldName);
            if (p == 0 || fields.FieldTypes[std::size_t(p - 1)] != IsDate || rule.Rule == "is null"
                || rule.Rule == "run script")
                continue;
            const std::string dateError = DateRuleValueError(rule.Value, QLocale::system());
            if (dateError.empty())
                continue;
            CustomMessage = dateError;
            LastError = kCustomMessage;
            ShowLastError();
            LastError = 0;
            rows[n].value->setFocus();
            return;
        }
        dialog.accept();
    });
    if (dialog.exec() != QDialog::Accepted)
        query = kept;
    if (query.Name.empty()) {
        if (kept.Name.empty() || AskYesNo(kUnnamedQuery)) {
            query.Used = false;
            return false;
        }
        query.Name = kept.Name;
    }
    return true;
}
