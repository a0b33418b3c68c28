#pragma once

#include "platform/FilePath.h"

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

// "File Name": asks for the name of a data or chart file of the simulation folder. Each caller
// sets the caption and the preset name, and may replace the label.
class TFileNameDlg : public QDialog {
    Q_OBJECT
public:
    explicit TFileNameDlg(QWidget *parent = nullptr);

    QLabel *Label = nullptr;
    QLineEdit *FileNameEdit = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
};

inline constexpr const char *kFileNameDlgLabel =
    "Data and chart files are stored as XML formatted text files in the Simulation folder.  The location of the "
    "Simulation folder can be configured on the Folders panel of the Preferences dialog.  Data and chart files "
    "are usually selected from a drop down list.";

// Shows the dialog with the caption and the name preset; on OK the name is what was typed. False
// on Cancel, the name untouched.
bool AskSimulationFileName(const std::string &caption, std::string &name, const std::string &label = {});
// Tests and scripted runs answer the question themselves; returns the asker it replaces (an
// empty one puts the dialog back).
using SimulationFileNameAsker = std::function<bool(const std::string &caption, std::string &name)>;
SimulationFileNameAsker SetSimulationFileNameAsker(SimulationFileNameAsker asker);

// A typed name as a file of the simulation folder with the extension (".data" or ".chrt") in
// place of any the user typed. Empty when nothing is left of it, or when it would name a file
// outside the folder (a folder part, a drive or a parent). The typed name is the dialog's stored
// text, where a letter beyond Windows-1252 is a character reference; the file is named with the
// letters typed, as the folder's lists will show it, never with what the bytes would read as.
platform::FilePath SimulationFileName(const std::string &typed, const std::string &extension);
