#pragma once

#include "platform/FilePath.h"
#include "statemodel/properties/StateAttributeDialogs.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <string>

class QGroupBox;
class QPushButton;
class QRadioButton;

// The kinds of activity diagram states, in the order of their buttons.
struct ActivityKind {
    const char *caption;
    std::int16_t stateType;
};
const std::array<ActivityKind, 13> &ActivityKinds();
// The entry type an activity state stands for after a change of kind: Process for an activity,
// Object Instance for an object, none otherwise.
std::int16_t ActivityEntryType(std::int16_t stateType);

// Loads an interaction picture from a ".bmp", ".gif" or ".jpg" file (the extension in any case).
// A file of another kind or one that cannot be read gives a null image.
QImage LoadInteractionPicture(const platform::FilePath &path);

// "State Properties" of activity diagrams: names, the thirteen kinds, and an interaction's
// reference (a diagram of another document) or picture (an image file or the clipboard window's
// picture). A picture is read before the state's is replaced, so a file that cannot be read
// leaves the old one; a dialog that ends without a change puts the state's picture back.
class TActivityStateAttributes : public TSTDNameDialog {
    Q_OBJECT
public:
    explicit TActivityStateAttributes(QWidget *parent = nullptr);
    void OKBtnClick() override;
    void TypeRadioButtonClick();
    void InteractionRefRadioClick();
    void InteractionSelectBtnClick();
    void done(int result) override;

    std::array<QRadioButton *, 13> TypeRadios{};
    QGroupBox *InteractionGroup = nullptr;
    QRadioButton *InteractionRefRadio = nullptr;
    QRadioButton *InteractionImageRadio = nullptr;
    QPushButton *InteractionSelectBtn = nullptr;

private:
    std::int16_t checkedKind() const;
    void choosePicture();
    void chooseReference();

    bool fSetUp = false;
    QImage fOpeningPicture;
    bool fPictureChanged = false;
};
