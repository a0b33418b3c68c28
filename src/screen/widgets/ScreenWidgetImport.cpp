/*
 * Applies import statements to fields, buttons, menus and organizers. The registered rules lead to
 * one dispatcher, which finds the widget's class and passes the statement to that class's
 * function; this stores the value in the widget and answers 0 or an error number. Nothing is kept
 * here between calls, so command names, which add up over statements, add up in the widget itself.
 * Buttons and organizers reject an on/off word they do not know, while fields and menus take it as
 * off.
 */
#include "screen/widgets/ScreenWidgetImport.h"

#include "diagram/import/ImportStatementReader.h"
#include "diagram/import/ShapeImportRules.h"
#include "runtime/files/BlockIO.h"
#include "screen/widgets/TButtonShape.h"
#include "screen/widgets/TField.h"
#include "screen/widgets/TMenuShape.h"
#include "screen/widgets/TOrganizerShape.h"
#include "shapes/importlang/ImportTerms.h"

#include <algorithm>

namespace {

constexpr MessageNumber kOk = 0;
constexpr MessageNumber kUnexpectedStatement = 2004;
constexpr MessageNumber kUnexpectedParameter = 2016;
constexpr std::size_t kMaxShortText = 255;

// Keeps the first 255 bytes: a text of 300 loses its last 45, a shorter one stays whole.
std::string cut(const std::string &text)
{
    return text.substr(0, std::min(text.size(), kMaxShortText));
}

// The word is checked before the flag is written, so a wrong word leaves the old setting in place.
MessageNumber onOff(const ImportValues &v, bool &flag)
{
    if (v.word(0) != pwOn && v.word(0) != pwOff)
        return kUnexpectedParameter;
    flag = v.word(0) == pwOn;
    return kOk;
}

// The words for explosion, button style and justification become numbers, with 2016 for an unknown
// one. File name, key and font are cut to 255 bytes, while image file name, comment and
// calculations are kept whole.
MessageNumber applyButton(TButtonShape &b, MessageNumber k, const ImportValues &v)
{
    switch (k) {
    case kwExplosionType:
        // Tries each code up to and including kScreenExplosion. A code without a word, keyword 0,
        // is skipped, or a statement whose word is 0 would match it.
        for (std::int16_t code = 0; code <= kScreenExplosion; ++code)
            if (ExplosionKeyword(code) != 0 && ExplosionKeyword(code) == v.word(0)) {
                b.fExplosionType = code;
                return kOk;
            }
        return kUnexpectedParameter;
    case kwSpecificationPath:
        // An empty text leaves the button's present value alone, so a statement with only its
        // second text changes the key and keeps the file name.
        if (!v.string(0).empty())
            b.SetFileName(cut(v.string(0)));
        if (!v.string(1).empty())
            b.SetKey(cut(v.string(1)));
        return kOk;
    case kwNumber:
        b.fNumber = v.ints[0];
        return kOk;
    case kwIcon:
        b.fIconNum = v.ints[0];
        return kOk;
    case kwIconPosition:
        b.fIconPosition = v.ints[0];
        return kOk;
    case kwButtonStyle:
        // The position in kButtonStyles is the stored style, so a word found in the third entry
        // gives 2. Reordering the table would change what stored numbers mean.
        for (std::size_t i = 0; i < kButtonStyles.size(); ++i)
            if (kButtonStyles[i].reportWord == v.word(0)) {
                b.fStyleValue = static_cast<std::int16_t>(i);
                return kOk;
            }
        return kUnexpectedParameter;
    case kwFont:
        b.fWindowsTextFont = cut(v.string(0));
        return kOk;
    case kwStyle:
        // One word decides all four flags: Bold sets the first and clears the others, and a word
        // that is none of the four clears them all. A second Style statement thus replaces the
        // first.
        b.fWindowsBold = v.word(0) == pwBold;
        b.fWindowsItalic = v.word(0) == pwItalic;
        b.fWindowsUnderline = v.word(0) == pwUnderline;
        b.fWindowsOutline = v.word(0) == pwOutline;
        return kOk;
    case kwSize:
        b.fWindowsTextSize = v.ints[0];
        return kOk;
    case kwImageFilename:
        b.fImageFilename = v.string(0);
        return kOk;
    case kwComment:
        b.fComment = v.string(0);
        return kOk;
    case kwCalculations:
        b.fCalculations = v.string(0);
        return kOk;
    case kwLastActiveScreen:
        return onOff(v, b.fLastActiveForm);
    case kwBrowseVisible:
        return onOff(v, b.fBrowseVisible);
    case kwChecked:
        return onOff(v, b.fChecked);
    case kwRunScriptOnHover:
        return onOff(v, b.fRunScriptOnHover);
    case kwMode:
        b.fMode = v.ints[0];
        return kOk;
    case kwPeriod:
        b.fPeriod = v.ints[0];
        return kOk;
    case kwJustification:
        // Left is -2, right -1 and center 1; fields use the same numbers. Another word is an error
        // and the justification stays as it was.
        if (v.word(0) == pwLeft)
            b.fJustification = -2;
        else if (v.word(0) == pwRight)
            b.fJustification = -1;
        else if (v.word(0) == pwCenter)
            b.fJustification = 1;
        else
            return kUnexpectedParameter;
        return kOk;
    default:
        return kUnexpectedStatement;
    }
}

// Flags of the field and the menu: "On" sets them, any other word clears them.
bool isOn(const ImportValues &v)
{
    return v.word(0) == pwOn;
}

// Flags go through isOn, so the only wrong parameter reported here is an unknown justification.
MessageNumber applyField(TField &f, MessageNumber k, const ImportValues &v)
{
    switch (k) {
    case kwNumber:
        f.fNumber = v.ints[0];
        return kOk;
    case kwCharacteristics:
        // Three words in a fixed order, each compared with its own "on" word: with border and
        // rulings on and another word between them, the field gets a border and rulings but no
        // scroll bars.
        f.fBorder = v.word(0) == pwBorderOn;
        f.fScrollbars = v.word(1) == pwScrollBarOn;
        f.fShowRulings = v.word(2) == pwRulingsOn;
        return kOk;
    case kwComment:
        f.fComment = v.string(0);
        return kOk;
    case kwCalculations:
        f.fCalculations = v.string(0);
        return kOk;
    case kwChoice:
        f.fChoice = v.string(0);
        return kOk;
    case kwFieldStyle:
        f.fStyleValue = v.ints[0];
        return kOk;
    case kwMinValue:
        f.fMinValue = v.ints[0];
        return kOk;
    case kwMaxValue:
        f.fMaxValue = v.ints[0];
        return kOk;
    case kwInteger:
        f.fInteger = isOn(v);
        return kOk;
    case kwPassword:
        f.fPassword = isOn(v);
        return kOk;
    case kwBrowseVisible:
        f.fBrowseVisible = isOn(v);
        return kOk;
    case kwEditable:
        f.fEditable = isOn(v);
        return kOk;
    case kwScrollerStyle:
        f.fScrollerStyle = v.ints[0];
        return kOk;
    case kwSliderStyle:
        f.fSliderStyle = v.ints[0];
        return kOk;
    case kwJustification:
        if (v.word(0) == pwLeft)
            f.fJustification = -2;
        else if (v.word(0) == pwRight)
            f.fJustification = -1;
        else if (v.word(0) == pwCenter)
            f.fJustification = 1;
        else
            return kUnexpectedParameter;
        return kOk;
    case kwRunScriptOnHover:
        f.fRunScriptOnHover = isOn(v);
        return kOk;
    case kwBorderStyle:
        f.fBorderStyle = v.ints[0];
        return kOk;
    default:
        return kUnexpectedStatement;
    }
}

MessageNumber applyMenu(TMenuShape &m, MessageNumber k, const ImportValues &v)
{
    switch (k) {
    case kwMenuStyle:
        // As with button styles, the position in the table is the stored value, and the first
        // entry with the word wins.
        for (std::size_t i = 0; i < kMenuLayouts.size(); ++i)
            if (kMenuLayouts[i].reportWord == v.word(0)) {
                m.fStyleValue = static_cast<std::int16_t>(i);
                return kOk;
            }
        return kUnexpectedParameter;
    case kwCloneTitle:
        m.fCloneMaster = v.string(0);
        return kOk;
    case kwComment:
        m.fComment = v.string(0);
        return kOk;
    case kwCalculations:
        m.fCalculations = v.string(0);
        return kOk;
    case kwBrowseVisible:
        m.fBrowseVisible = isOn(v);
        return kOk;
    case kwCompressed:
        m.fCompressed = isOn(v);
        return kOk;
    case kwRunScriptOnHover:
        m.fRunScriptOnHover = isOn(v);
        return kOk;
    case kwBorder:
        m.fBorder = v.word(0) == pwBorderOn;
        return kOk;
    case kwCommandName:
        // Open and then Save give "Open|Save": the bar goes in only when the list already holds
        // something. Statements add to whatever the menu had before.
        if (!m.fCommandList.empty())
            m.fCommandList += '|';
        m.fCommandList += v.string(0);
        return kOk;
    default:
        return kUnexpectedStatement;
    }
}

// Flags are strict as in buttons: a wrong word answers 2016 and changes nothing. Command names
// join fFieldList in the order of their statements, with a bar between them.
MessageNumber applyOrganizer(TTable &t, MessageNumber k, const ImportValues &v)
{
    switch (k) {
    case kwNumber:
        t.fNumber = v.ints[0];
        return kOk;
    case kwOrganizerStyle:
        t.fTableStyle = v.ints[0];
        return kOk;
    case kwRows:
        t.fNumRows = v.ints[0];
        return kOk;
    case kwScrollerStyle:
        t.fScrollerStyle = v.ints[0];
        return kOk;
    case kwOrganizerType:
        t.fOrganizerType = v.ints[0];
        return kOk;
    case kwImageTransition:
        t.fTransition = v.ints[0];
        return kOk;
    case kwHScroller:
        return onOff(v, t.fHScrollbar);
    case kwVScroller:
        return onOff(v, t.fVScrollbar);
    case kwFrameIcon:
        return onOff(v, t.fFrameIcon);
    case kwColorIcon:
        return onOff(v, t.fColorIcon);
    case kwScaleImage:
        return onOff(v, t.fScaleImage);
    case kwShowInBrowser:
        return onOff(v, t.fShowInBrowser);
    case kwBrowseVisible:
        return onOff(v, t.fBrowseVisible);
    case kwTransparentWhite:
        return onOff(v, t.fTransparentWhite);
    case kwHideOutsideArea:
        return onOff(v, t.fHideOutsideArea);
    case kwAllScreens:
        return onOff(v, t.fAllScreens);
    case kwRunScriptOnHover:
        return onOff(v, t.fRunScriptOnHover);
    case kwImageFilename:
        t.fImageFilename = v.string(0);
        return kOk;
    case kwComment:
        t.fComment = v.string(0);
        return kOk;
    case kwCalculations:
        t.fCalculations = v.string(0);
        return kOk;
    case kwCommandName:
        if (!t.fFieldList.empty())
            t.fFieldList += '|';
        t.fFieldList += v.string(0);
        return kOk;
    default:
        return kUnexpectedStatement;
    }
}

} // namespace

// Goes by the object's class, found by casts tried in turn, and does not read its type code.
// Another shape answers 2004, as an unknown keyword does.
MessageNumber ApplyScreenWidgetStatement(TDgmShape &widget, MessageNumber keyword, const ImportValues &values)
{
    if (auto *button = dynamic_cast<TButtonShape *>(&widget))
        return applyButton(*button, keyword, values);
    if (auto *field = dynamic_cast<TField *>(&widget))
        return applyField(*field, keyword, values);
    if (auto *menu = dynamic_cast<TMenuShape *>(&widget))
        return applyMenu(*menu, keyword, values);
    if (auto *organizer = dynamic_cast<TTable *>(&widget))
        return applyOrganizer(*organizer, keyword, values);
    return kUnexpectedStatement;
}

void RegisterScreenWidgetImportRules()
{
    // The widgets keep their statements in their own functions: a rule set of no table whose
    // other statements go there.
    constexpr auto widgetStatement = [](TMultiDoc &, TDgmShape &widget, MessageNumber keyword,
                                        const ImportValues &values, ImportGroupState &) {
        return ApplyScreenWidgetStatement(widget, keyword, values);
    };
    // Both sets demand the extent rectangle; they differ in the displayed name, which the set for
    // fields and organizers turns off.
    static const ShapeImportRules named{.otherStatement = widgetStatement, .required = {kwExtentRectangle}};
    static const ShapeImportRules unnamed{.otherStatement = widgetStatement,
                                          .required = {kwExtentRectangle},
                                          .takesDisplayedName = false};
    RegisterShapeImportRules(TField::kTypeCode, unnamed);
    RegisterShapeImportRules(TButtonShape::kTypeCode, named);
    RegisterShapeImportRules(TMenuShape::kTypeCode, named);
    RegisterShapeImportRules(TTable::kTypeCode, unnamed);
}
