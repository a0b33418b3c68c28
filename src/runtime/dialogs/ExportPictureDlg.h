#pragma once

#include "runtime/draw/Pictures.h"
#include "runtime/services/PictureServices.h"

#include <QDialog>

#include <cstdint>
#include <string>

class QLineEdit;
class QPushButton;
class QRadioButton;

// "Export Picture": where and in which format (BMP, GIF or JPEG) a picture is saved. The format
// radios keep the path's extension in step with the format; checking that they agree and writing
// the file belong to ExportPicture. Quorvane and Tobrinel show the same dialog.
class TExportPictureDlg : public QDialog {
    Q_OBJECT
public:
    explicit TExportPictureDlg(QWidget *parent = nullptr);

    // Fills the path and the format radios (2 GIF, 3 JPEG, anything else BMP).
    void SetChoice(const PictureExportChoice &choice);
    // The path as typed and the checked format (1 BMP, 2 GIF, 3 JPEG).
    PictureExportChoice Choice() const;

    void BMPRadioClick();
    void GIFRadioClick();
    void JPEGRadioClick();
    // Asks for a folder; the path becomes that folder's "ImageFile" with the format's extension.
    void FolderBtnClick();

    QLineEdit *PathEdit = nullptr;
    QPushButton *FolderBtn = nullptr;
    QRadioButton *BMPRadio = nullptr;
    QRadioButton *GIFRadio = nullptr;
    QRadioButton *JPEGRadio = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

private:
    void replaceExtension();
    std::int16_t checkedFormat() const;
};

// `path` with the extension of its file name (the part after its last dot, none when there is no
// dot) replaced by `extension` (with its dot). Folder names are left alone, dots and all.
platform::FilePath ReplacePathExtension(const platform::FilePath &path, const std::string &extension);

// Shows the dialog on `choice`; false on Cancel (the choice is left as it was).
bool AskExportPicture(PictureExportChoice &choice);
// Makes the dialog the one ExportPicture shows (PictureHooks.askExportPicture).
void RegisterExportPictureDialog();
