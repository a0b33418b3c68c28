#pragma once

#include "entrydialogs/members/TMemberDetailDlg.h"

class QLabel;
class QPlainTextEdit;

// "SQL Procedure": the description and the routine code ("RoutineCode") of a stored procedure or
// function, a Module entry of an SQL dictionary. An operation entry without the Module bit has no
// routine code to keep: the dialog says so and stores nothing.
class TSQLProcedureDlog : public TMemberDetailDlg {
    Q_OBJECT
public:
    explicit TSQLProcedureDlog(QWidget *parent = nullptr);

    // Whether the shown entry is a module, whose edits OK stores.
    bool Storable() const { return fModule; }

    QPlainTextEdit *ProcedureDescriptionMemo = nullptr;
    QPlainTextEdit *ProcedureCodeMemo = nullptr;
    QLabel *NotStoredLabel = nullptr;

protected:
    void LoadGeneral() override;
    void StoreGeneral() override;
    void WriteSections(TDataDoc &document) override;
    bool CanStore() const override { return fModule; }
    std::vector<QWidget *> GeneralFocusOrder() const override;

private:
    bool fModule = false;
};
