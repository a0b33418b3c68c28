/*
 * Shows a welcome window whose rows each end in a "more..." link. A click passes the row number to
 * OpenLink, which opens a web page or a PDF guide with the desktop. The check box writes straight
 * to the options in memory, and closing the window merely hides it.
 */
#include "app/dialogs/TWelcomeForm.h"

#include "app/options/AppOptions.h"
#include "app/core/ToolWindows.h"
#include "app/core/TPDFGuidesDlg.h"
#include "runtime/programs/ExternalTools.h"
#include "runtime/files/Folders.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr const char *kGuides[] = {"Setup & Tutorials Guide.pdf", "Modeling Guide.pdf", "User Guide.pdf",
                                   "Code & Reports Guide.pdf"};

struct WelcomeRow {
    const char *heading; // nullptr: continues the heading above
    const char *text;
};

constexpr WelcomeRow kRows[] = {
    {"Videos", "Play videos that demonstrate how to setup a project, draw data flow diagrams, class diagrams and "
               "manage requirements.  Create and simulate system models."},
    {"Papers", "Apply software design and code generation to C#, PHP, Xojo, Objective-C and other programming "
               "languages.  These papers discuss requirements management, source code translation and related "
               "topics."},
    {"User Guide", "Setup & Tutorials Guide."},
    {nullptr, "Learn about Process, Data, State, Class, Structure, Object and Task models."},
    {nullptr, "Setup projects, use the data dictionary and manage requirements."},
    {nullptr, "Generate code from models or models from code.  Use scriptable reports."},
};

} // namespace

// `guide` is an index from 0 to 3 into kGuides and is not checked here; OpenLink keeps it in
// range. The guides are looked for in a folder beside the program file.
QString WelcomeGuidePath(int guide)
{
    const QString folder = QFileInfo(ProgramFilePath()).absolutePath() + QStringLiteral("/Documents and Guides/");
    return folder + QString::fromLatin1(kGuides[guide]);
}

TWelcomeForm::TWelcomeForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("WelcomeForm"));
    setWindowTitle(QStringLiteral("Welcome to Quorvane"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    // The row number ties kRows to OpenLink, so adding or moving a row means changing this count
    // and the cases there too.
    for (int i = 0; i < 6; ++i) {
        if (kRows[i].heading)
            grid->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(QString::fromLatin1(kRows[i].heading)), this), i,
                            0);
        auto *text = new QLabel(QString::fromLatin1(kRows[i].text), this);
        text->setWordWrap(true);
        grid->addWidget(text, i, 1);
        auto *more = new QLabel(QStringLiteral("<a href=\"#\">more...</a>"), this);
        // Rows 0 to 5 get the names Label4 to Label9.
        more->setObjectName(QStringLiteral("Label%1").arg(i + 4));
        connect(more, &QLabel::linkActivated, this, [this, i] { OpenLink(i); });
        grid->addWidget(more, i, 2);
    }
    layout->addLayout(grid);
    ShowWelcomeCheckBox = new QCheckBox(QStringLiteral("Show this window on launch."), this);
    ShowWelcomeCheckBox->setObjectName(QStringLiteral("ShowWelcomeCheckBox"));
    layout->addWidget(ShowWelcomeCheckBox);
    // The clicked signal comes from the user alone, so setting the box in FormCreate does not
    // write back to the options.
    connect(ShowWelcomeCheckBox, &QCheckBox::clicked, this, &TWelcomeForm::ShowWelcomeCheckBoxClick);
    FormCreate();
}

void TWelcomeForm::FormCreate()
{
    // Without options the box is simply shown unticked.
    ShowWelcomeCheckBox->setChecked(AppOptions && AppOptions->ShowWelcomeScreen);
}

void TWelcomeForm::ShowWelcomeCheckBoxClick()
{
    if (AppOptions)
        AppOptions->ShowWelcomeScreen = ShowWelcomeCheckBox->isChecked();
}

// Rows 2 to 5 map to guides 0 to 3, so row 3 opens "Modeling Guide.pdf". Any other index does
// nothing.
void TWelcomeForm::OpenLink(int index)
{
    if (index == 0)
        OpenWithDesktop(QString::fromLatin1(MakerSite::kVideos));
    else if (index == 1)
        OpenWithDesktop(QString::fromLatin1(MakerSite::kPapers));
    else if (index >= 2 && index < 6)
        OpenWithDesktop(WelcomeGuidePath(index - 2));
}

void TWelcomeForm::closeEvent(QCloseEvent *event)
{
    // Refusing the event keeps Qt from closing the window itself; HideToolWindow takes it off the
    // screen instead.
    event->ignore();
    HideToolWindow(this);
}
