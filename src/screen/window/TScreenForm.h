#pragma once

#include "diagram/window/TDiagramKindForm.h"
#include "screen/browse/ScreenBrowser.h"
#include "screen/document/TScreenDoc.h"

#include <cstdint>
#include <memory>

class QLineEdit;
class TScreenView;

// The "Screen" window of a screen document: the diagram window with the kind's twelve tools. It
// makes its document through the factory (kind 18), routes Delete, Backspace and F3, file drops
// and the kind's pop-up menu, and finishes the view once the document was made or read. The
// splitter dropped at exactly 100 pixels hides the Table of Contents, dropped anywhere while it
// is hidden shows it again; the palette keeps 50 to 400 pixels.
//
// The Browse tool runs the document as a prototype (ScreenBrowser); choosing any other tool,
// closing the window or Meta+Shift ends it.
class TScreenForm : public TDiagramKindForm, public ScreenWindowLink, public BrowseWindow {
    Q_OBJECT
public:
    explicit TScreenForm(QWidget *parent = nullptr);
    ~TScreenForm() override;

    TScreenDoc *ScreenDocument() const;
    TScreenView *ScreenView() const;

    std::int16_t PaletteWidth() const override { return TDiagramKindForm::PaletteWidth(); }
    void ScreenSplitterMoved(int position);

    // Browse mode: called after every change of tool; the Browse tool enters it, any other tool
    // leaves it.
    void SwitchBrowseMode(std::uint16_t tool);
    ScreenBrowser *Browser() const { return fBrowser.get(); }
    QLineEdit *BrowseEditBox() const { return fBrowseEdit; }

    // BrowseWindow.
    void MaximiseForBrowse() override;
    void RestoreAfterBrowse() override;
    void SetContentsBrowseState(bool on) override;
    void ShowBrowseNote(const std::string &note) override;
    void ClickSelectionArrow() override;
    void ShowEditBox(const SRect &box, const std::string &text) override;
    void HideEditBox() override;
    bool EditBoxVisible() const override;
    std::string EditBoxText() const override;
    bool QuitKeysHeld() const override;
    bool IsActiveWindow() const override;
    void PresentScript(const platform::FilePath &path, const std::string &text) override;
    void RefreshNow() override;
    QWidget *MediaHost() const override;
    // The internet organizer's page and the video organizer's player, over the organizer.
    bool ShowWebPage(const SRect &area, const std::string &path) override;
    bool PlayVideo(const SRect &area, const platform::FilePath &path) override;
    void HideMediaControls() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void ReadyKindContents() override;
    void AdjustPopupMenu(QMenu &menu) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Browse mode's part of the event filter; true when it took the event.
    bool browseEvent(QObject *watched, QEvent *event);
    void leaveBrowseMode();

    std::unique_ptr<ScreenBrowser> fBrowser;
    QLineEdit *fBrowseEdit = nullptr;
};

// Registers the kind: the document makers of kinds 18 and 1025 and the screen model window.
void RegisterScreenWindows();
