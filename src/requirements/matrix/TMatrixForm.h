#pragma once

#include "requirements/matrix/MatrixModel.h"
#include "requirements/matrix/MatrixSettingsFile.h"

#include <QWidget>

#include <string>

class QAbstractTableModel;
class QTimer;
class QCheckBox;
class QComboBox;
class QPushButton;
class QTableView;
class QToolButton;
class TRqtDoc;

namespace rqtmatrix {
class MatrixTableModel;
}

// The one requirement matrix window: the entries of the current requirement document as a grid
// of template fields, the views and queries that choose columns and rows, and the commands that
// open an entry's definition or make a new entry. The grid never changes an entry itself.
class TMatrixForm : public QWidget {
public:
    explicit TMatrixForm(QWidget *parent = nullptr);
    ~TMatrixForm() override;

    // Sets the window up for the document: settings file, lists, entries, view and query.
    void Init(TRqtDoc *document);
    // The window was hidden: it shows no document.
    void ClearDocument();
    TRqtDoc *Document() const { return fRqtDoc; }

    rqtmatrix::MatrixModel &Model() { return fModel; }
    rqtmatrix::MatrixSettingsFile &SettingsFile() { return fFile; }

    void ReadMatrixEntries();
    void CustomView(std::int32_t viewID);
    void SetQuery(std::int32_t queryID);
    void SetQueryView(std::int32_t queryID);
    void UpdateView();
    void BuildViewMenu();
    void BuildQueryMenu();
    void SelectRowForEntryID(std::int32_t id);
    void FitLastColumn();

    // Handlers, reachable for tests.
    void ViewComboBoxChange();
    void QueryComboBoxChange();
    void HeaderReleased(int x, int y);
    void OpenCurrentDefinition();
    void ShowRqtBtnClick();
    void NewBtnClick();
    void DefnDialogBasedOnViewCheckBoxClick();
    void ManageViewBtnClick();
    void ManageQueryBtnClick();
    void Reactivate();
    // Whether the active query waits for a dictionary that its scripts need.
    bool QueryWaitsForDictionary() const { return fQueryWaits; }
    // List, Import, Print and Report.
    void ListBtnClick();
    void ImportBtnClick();
    void PrintBtnClick();
    void ReportBtnClick();

    QTableView *Grid() const { return fGrid; }
    QComboBox *ViewComboBox() const { return fViewCombo; }
    QComboBox *QueryComboBox() const { return fQueryCombo; }
    const std::string &SelectedColumnName() const { return fSelectedColumnName; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setLastViewName(std::int32_t viewID);
    void setLastQueryName(std::int32_t queryID);
    void selectComboText(QComboBox *combo, const std::string &text);
    std::int32_t currentEntry() const;
    void refreshEnvironment();
    // Reads the entries again and applies the active query to those whose texts changed and to new
    // ones; the others keep what the query said of them (a rule's script is not run again for them).
    void refreshEntries();
    // Says once what stopped the scripts of one application of the query, and starts waiting for a
    // dictionary when a script needs one.
    void reportQueryRun(const rqtmatrix::QueryRun &run);
    // The existence, size and time of the active query's rule scripts, as one text.
    QString queryScriptsState() const;
    void setCaption();
    // Reads the settings file and holds it for a change; false (and told) when that cannot be.
    bool readForChange();

    TRqtDoc *fRqtDoc = nullptr;
    rqtmatrix::MatrixModel fModel;
    rqtmatrix::MatrixSettingsFile fFile;
    rqtmatrix::MatrixTableModel *fTable = nullptr;
    std::string fSelectedColumnName;
    bool fBuildingLists = false;
    bool fActivating = false;
    // While a query is applied its scripts run: an activation meanwhile changes nothing.
    bool fApplyingQuery = false;
    // The active query's scripts need a dictionary and none is open: it is applied when one is.
    bool fQueryWaits = false;
    // The last application of the query could not run all its scripts: what stopped it, and the
    // state of the query's script files then. Activating the matrix applies such a query again
    // only once one of those files has changed; until then no script runs and nothing is shown again.
    bool fQueryIncomplete = false;
    rqtmatrix::QueryRun fIncompleteRun;
    QString fIncompleteScripts;
    QString fScriptFolder;
    QTimer *fDictionaryWait = nullptr;
    // The day and user the query was last applied with: rules may name either.
    std::int32_t fAppliedToday = 0;
    std::string fAppliedUser;
    std::string fScriptFailure;
    // How many entries' Definitions the matrix last read cut to their first sections.
    int fSectionsCutTold = 0;
    QObject *fWatchedSub = nullptr;

    QComboBox *fViewCombo = nullptr;
    QPushButton *fManageViewBtn = nullptr;
    QComboBox *fQueryCombo = nullptr;
    QPushButton *fManageQueryBtn = nullptr;
    QPushButton *fNewBtn = nullptr;
    QToolButton *fShowRqtBtn = nullptr;
    QCheckBox *fDefnCheck = nullptr;
    QPushButton *fListBtn = nullptr;
    QPushButton *fImportBtn = nullptr;
    QPushButton *fPrintBtn = nullptr;
    QPushButton *fReportBtn = nullptr;
    QTableView *fGrid = nullptr;
};

// The one matrix window, once made.
TMatrixForm *MatrixForm();
