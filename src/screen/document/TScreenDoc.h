#pragma once

#include "diagram/model/DiagramPaneLink.h"
#include "diagram/model/TMultiDoc.h"
#include "diagram/model/VerifyFindings.h"
#include "screen/model/ScreenSettingBlock.h"

#include <cstdint>
#include <memory>

class TScreenView;

// The document asks its window only for the width of the palette pane with the Table of Contents.
using ScreenWindowLink = DiagramPaneLink;

// The screen document ("MFRM", ".SRN"): one user-interface prototype, each diagram one screen.
// It adds to the diagram document the fourteen-byte setting block (three browse settings and
// the verification options) and the "ScreenDefaults" XML group.
class TScreenDoc : public TMultiDoc {
public:
    TScreenDoc();
    ~TScreenDoc() override;

    // The initialiser: command 1025 makes a clipboard document.
    void IScreenDoc(CommandNumber madeBy);
    // A clipboard document of the source's settings (the factory's kind 1025).
    static std::unique_ptr<TScreenDoc> MakeClipboardCopy(const TScreenDoc &source);

    // Files ------------------------------------------------------------------------------------
    void ReadKindRecord(BinaryStream &file) override;
    void WriteKindRecord(BinaryStream &file) override;
    void WriteKindSettingsToXML(TXMLNode &defaults) override;
    bool ReadKindSettingFromXML(const TXMLNode &key) override;
    void DoWrite() override { WriteKeepingPaneWidth(fWindow); }

    // Menus ------------------------------------------------------------------------------------
    void DoSetupMenus() override;
    void DoMenuCommand(CommandNumber number) override;
    std::unique_ptr<TScreenView> MakeView();
    std::unique_ptr<TView> MakeModelView() override;
    // Delete takes the selection away through a Cut/Copy in delete mode (into a clipboard screen).
    std::unique_ptr<TCommand> MakeClipboardCommand(TView &view, ClipboardCommand which, bool transfer) override;

    // Kind hooks -----------------------------------------------------------------------------------
    DiagramEditRules *EditRules() override;
    // Browse mode runs while the display mode is 4: the grid and the objects not visible in
    // browse mode are not drawn.
    bool BrowseMode() const override;
    // Each kind of finding follows its verification option (the kind's verification filter).
    bool ReportsFinding(VerifyFinding finding) const;

    ScreenSettingBlock Settings;
    ScreenWindowLink *fWindow = nullptr;

    // Browse mode's state, never stored.
    struct WindowRect {
        std::int32_t Top = 0, Left = 0, Width = 0, Height = 0;
    };
    WindowRect SavedWindowRect;
    TDgmShape *BrowseFocusShape = nullptr;
    std::int16_t SavedDisplayMode = 0;

private:
    std::unique_ptr<DiagramEditRules> fEditRules;
};

inline TScreenDoc *AsScreenDoc(TDocument *document)
{
    return dynamic_cast<TScreenDoc *>(document);
}

// Document kind numbers of the factory.
constexpr std::int16_t kScreenDocumentKind = 18;
constexpr std::int16_t kScreenClipboardKind = 1025;
