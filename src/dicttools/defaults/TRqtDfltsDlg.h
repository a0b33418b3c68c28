#pragma once

#include <QDialog>

#include <cstdint>
#include <map>
#include <string>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class TDictDoc;

// The two switches that only requirement documents keep. The requirement document implements
// this; a document without it shows the two boxes disabled and leaves them alone.
class RequirementSettingsApi {
public:
    virtual ~RequirementSettingsApi() = default;
    virtual bool ShowRequirementsDialog() const = 0;
    virtual void SetShowRequirementsDialog(bool on) = 0;
    virtual bool WarnOfDupTargetReferences() const = 0;
    virtual void SetWarnOfDupTargetReferences(bool on) = 0;
};

// "Document Defaults" of a requirement document: the entry window's behaviour, the list style,
// the case rule, the font, the definition dialog and the requirement switches. OK stores in a
// fixed order; Cancel stores nothing. A team document's lock, taken when the dialog opened, is
// released either way.
class TRqtDfltsDlg : public QDialog {
    Q_OBJECT
public:
    explicit TRqtDfltsDlg(QWidget *parent = nullptr);

    void Init(TDictDoc &document);
    void StandardFontBtnClick();
    void OKBtnClick();
    void CancelBtnClick();

    QCheckBox *Box(const char *name) const;

    TDictDoc *fDocument = nullptr;
    std::string fTextFont;
    std::int16_t fTextSize = 0;

    std::map<std::string, QCheckBox *> fBoxes;
    QRadioButton *PercentKeywordBtn = nullptr;
    QRadioButton *ColonKeywordBtn = nullptr;
    QGroupBox *TeamGroup = nullptr;
    QPushButton *StandardFontBtn = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    void writeTeam(bool bumpTimeStamp);
    bool fClosed = false;
};

void ShowRequirementDefaults(TDictDoc &document);
