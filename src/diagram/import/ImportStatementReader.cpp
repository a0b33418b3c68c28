/*
 * Reads and checks the values that follow one keyword of the import language. ReadStatementValues
 * clears the result, lets formOf choose the value pattern of the keyword, and takes the matching
 * tokens from the parser through the small read helpers. Words with a fixed choice go through
 * WordAllowedForKeyword. The parser's index is the shared state: a token that belongs to the next
 * statement is given back by resetting it. A false result means the values did not fit, and the
 * result may then be partly filled.
 */
#include "diagram/import/ImportStatementReader.h"

#include "shapes/importlang/ImportTerms.h"
#include "shapes/importlang/TDgmParser.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>

namespace {

// Also the limit for the kwName string and for the names in a couple list, not just for list
// entries.
constexpr std::size_t kMaxListString = 200;

// The value patterns a statement can have. A new pattern needs a branch in formOf and a case in
// ReadStatementValues; a new keyword with an existing pattern needs only the former, plus a case
// in WordAllowedForKeyword if its words are restricted.
enum class Form {
    None,
    Int,
    OnOff,
    OnOnly,
    AnyWord,
    String,
    ContinuedString,
    Rect,
    Point,
    List,
    PointList,
    TwoStrings,
    StringInt,
    StringStringWord,
    FieldData,
    ThreeInts,
    TwoInts,
    Fill,
    WordString,
    TwoWords,
    WordList,
    StringAsNumber,
    HexList,
    CoupleList,
    SetWord,
    IntOrWord,
    EventTimes,
};

bool in(MessageNumber k, std::initializer_list<MessageNumber> set)
{
    return std::find(set.begin(), set.end(), k) != set.end();
}

// Maps a keyword to its value pattern by a chain of tests, of which the first that holds decides.
// A keyword found in none of them gets Form::None and is read as a statement without values.
Form formOf(MessageNumber k)
{
    if (in(k, {kwBorderStyle,
               kwFieldStyle,
               kwMode,
               kwPeriod,
               kwIconPosition,
               kwCaptionStyle,
               kwImageTransition,
               kwOrganizerStyle,
               kwOrganizerID,
               kwOrganizerPanel,
               kwOrganizerType,
               kwObjectID,
               kwSliderStyle,
               kwScrollerStyle,
               kwMinValue,
               kwMaxValue,
               kwMultiplicity,
               kwRotate,
               kwPolygonStyle,
               kwPolygonType,
               kwInterfaceSide,
               kwNumInterfaceRect,
               kwNumTimeRect,
               kwTimePeriod,
               kwRelativePosition,
               kwSize,
               kwIcon,
               kwRows,
               kwNumber,
               kwCausalSequence}))
        return Form::Int;
    if (in(k, {kwRunScriptOnHover,  kwInline,
               kwAllScreens,        kwHideOutsideArea,
               kwSizeToFitText,     kwCustomFont,
               kwTransparentWhite,  kwBrowseVisible,
               kwShowInBrowser,     kwChecked,
               kwLastActiveScreen,  kwScaleImage,
               kwFrameIcon,         kwColorIcon,
               kwHScroller,         kwVScroller,
               kwInteger,           kwPassword,
               kwCompressed,        kwEditable,
               kwFullDecomposition, kwLeftJustifyPerLine,
               kwFormatNamePerLine, kwDataFromDictionary,
               kwShowSignature}))
        return Form::OnOff;
    if (k == kwAutoSizeOverride)
        return Form::OnOnly;
    // These two share the reading code of SetWord, but WordAllowedForKeyword has no case for them,
    // so its default accepts whatever parameter word follows.
    if (k == kwButtonStyle || k == kwLargeIcon)
        return Form::AnyWord;
    if (in(k, {kwCalculations,
               kwImageFilename,
               kwChoice,
               kwSignature,
               kwRoleOneName,
               kwRoleTwoName,
               kwRoleOneCardinality,
               kwRoleTwoCardinality,
               kwRoleOneConstraint,
               kwRoleTwoConstraint,
               kwRoleOneQualifier,
               kwRoleTwoQualifier,
               kwClassCardinality,
               kwClassSpace,
               kwStereoType,
               kwClassParameters,
               kwTimeUnits,
               kwDisplayedAs,
               kwHeaderName,
               kwComment,
               kwCoupleName,
               kwFont,
               kwInverseRelationName,
               kwTerminationName,
               kwCardinalityOne,
               kwCardinalityTwo,
               kwAction,
               kwCommandName,
               kwCommandDisplay,
               kwSample,
               kwFileType,
               kwFields,
               kwTitle,
               kwCloneTitle,
               kwName,
               kwDiagramNumber}))
        return Form::String;
    if (in(k, {kwCodeLink, kwSpecLink, kwHTMLLink, kwTestLink, kwDisplayedName, kwCharacters}))
        return Form::ContinuedString;
    if (in(k, {kwInterfaceRectangle,
               kwStereotypeRectangle,
               kwRoleOneNameRectangle,
               kwRoleTwoNameRectangle,
               kwRoleOneQualifierRectangle,
               kwRoleTwoQualifierRectangle,
               kwTimeRectangle,
               kwExtentRectangle,
               kwTextRectangle,
               kwHeaderRectangle,
               kwStubRectangle,
               kwRelationRectangle,
               kwDisplayedRectangle,
               kwInverseRelationRectangle,
               kwTerminationRectangle,
               kwCardinalityOneRectangle,
               kwCardinalityTwoRectangle,
               kwActionRectangle,
               kwEventRectangle,
               kwCBarRectangle,
               kwPathRectangle,
               kwOperationRectangle,
               kwObjectRectangle}))
        return Form::Rect;
    if (k == kwNameOffset || k == kwhvPosition)
        return Form::Point;
    if (in(k, {kwStateNames, kwTimelineState, kwPort, kwInterfaceLollipop, kwAttributeCompartment,
               kwOperationCompartment, kwPropertyCompartment, kwEventCompartment}))
        return Form::List;
    if (k == kwEventTimes)
        return Form::EventTimes;
    if (k == kwPointList)
        return Form::PointList;
    if (in(k, {kwLineAttachments, kwSpecificationPath, kwOperation, kwAttachedOperations}))
        return Form::TwoStrings;
    if (k == kwConcurrencySection)
        return Form::StringInt;
    if (k == kwParameter)
        return Form::StringStringWord;
    if (k == kwFieldData)
        return Form::FieldData;
    if (k == kwColor)
        return Form::ThreeInts;
    if (k == kwGridPosition || k == kwOperationPositions || k == kwhvPages)
        return Form::TwoInts;
    if (k == kwFill)
        return Form::Fill;
    if (k == kwExplosionType)
        return Form::WordString;
    if (in(k, {kwLineTermination, kwProperties, kwExportControl, kwConcurrency}))
        return Form::TwoWords;
    if (k == kwCharacteristics || k == kwStyle)
        return Form::WordList;
    // The value is written as a quoted string but delivered as a number in ints[0].
    if (k == kwSequence)
        return Form::StringAsNumber;
    if (k == kwHexData)
        return Form::HexList;
    if (k == kwCoupleList)
        return Form::CoupleList;
    // Whether an integer or a word is expected here is not fixed by the keyword; the caller's
    // context decides it.
    if (k == kwStateType || k == kwEntryType)
        return Form::IntOrWord;
    // Each of these has a case in WordAllowedForKeyword. Without one, a keyword listed here would
    // accept every parameter word.
    if (in(k, {kwFramed,
               kwBorder,
               kwSubdiagramStyle,
               kwClassPresentation,
               kwClassExportControl,
               kwClassPersistence,
               kwClassConcurrency,
               kwProperty,
               kwParameterization,
               kwClassType,
               kwSmoothing,
               kwLineStyle,
               kwJustification,
               kwJustifyActions,
               kwScopeType,
               kwType,
               kwCollection,
               kwNameVisibility,
               kwMenuStyle,
               kwResourceStyle,
               kwModuleType,
               kwStructureType,
               kwTableStyle,
               kwPathStyle}))
        return Form::SetWord;
    return Form::None;
}

// Both ends are included. The callers rely on the message numbers of a word group being
// consecutive, so a word numbered between the two ends becomes allowed without a change here.
bool inRange(MessageNumber w, MessageNumber first, MessageNumber last)
{
    return w >= first && w <= last;
}

std::string cut(std::string text, std::size_t limit)
{
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

// Reads the next token when it is of the wanted kind. A keyword, an unknown word or the end is
// left unread, so that a statement missing its value does not swallow the statement after it.
bool take(TDgmParser &p, std::int16_t kind)
{
    // The index is remembered before the token is read, since setting it back is how a token is
    // returned to the parser.
    const std::int32_t mark = p.fIndex;
    const std::int16_t token = p.GetToken();
    if (token == kind)
        return true;
    // A token of another value kind, such as an integer where a string is wanted, stays consumed.
    // After a missing title, by contrast, the keyword that follows is still there for the caller
    // to read as the next statement.
    if (token == kTokenKeyword || token == kTokenUnknown || token == kTokenEnd)
        p.fIndex = mark;
    return false;
}

// On failure the target is left untouched, so an entry of ints stays at the 0 that clear gave it.
// The string and word readers below work the same way.
bool readInt(TDgmParser &p, std::int16_t &value)
{
    if (!take(p, kTokenInteger))
        return false;
    value = p.fInteger;
    return true;
}

bool readString(TDgmParser &p, std::string &value)
{
    if (!take(p, kTokenString))
        return false;
    value = p.fString;
    return true;
}

bool readWord(TDgmParser &p, MessageNumber &value)
{
    if (!take(p, kTokenParameter))
        return false;
    value = p.fParameter;
    return true;
}

// An integer n, then n quoted strings, each cut to 200 characters.
bool readList(TDgmParser &p, std::vector<std::string> &names)
{
    std::int16_t n = 0;
    // The sign is tested before the cast, as a negative count would turn into a huge unsigned one.
    // A count of 0 is valid and gives an empty list.
    if (!readInt(p, n) || n < 0 || static_cast<std::size_t>(n) > ImportValues::kMaxNames)
        return false;
    names.clear();
    for (std::int16_t i = 0; i < n; ++i) {
        std::string s;
        // The count must be met in full: a count of 3 followed by two strings fails, with those
        // two already in names.
        if (!readString(p, s))
            return false;
        names.push_back(cut(std::move(s), kMaxListString));
    }
    return true;
}

} // namespace

void ImportValues::clear()
{
    // One object can serve statement after statement, so every member is reset; otherwise a value
    // of the previous statement could be taken for one of the next.
    words.clear();
    strings.clear();
    ints[0] = ints[1] = ints[2] = 0;
    points.clear();
    pointNames.clear();
    rect = SRect{};
    names.clear();
    hex.clear();
}

const std::string &ImportValues::string(std::size_t i) const
{
    // An index past the end yields this shared empty string, so callers may ask for a string the
    // statement did not have. It is static because a reference to it is returned.
    static const std::string empty;
    return i < strings.size() ? strings[i] : empty;
}

// Tells whether a parameter word is one of the choices of a keyword. It looks at the word alone,
// so for keywords with two words ReadStatementValues calls it once for each.
bool WordAllowedForKeyword(MessageNumber k, MessageNumber w)
{
    switch (k) {
    case kwFramed:
    case kwBorder:
        return w == pwBorderOn || w == pwBorderOff;
    case kwSubdiagramStyle:
        return in(w, {pwStandard, pwAggregate, pwPackage, pwComponent});
    case kwClassPresentation:
        // The six named presentations are listed singly, while the numbered rules are accepted as
        // a range of message numbers.
        return in(w, {pwSuppressed, pwNormal, pwCustomized, pwDescription, pwPKandFK, pwPKandAttrs})
               || inRange(w, pwPresentationRule1, pwPresentationRule9);
    case kwClassExportControl:
        return in(w, {pwPrivate, pwPublic, pwProtected, pwImplementation});
    case kwClassPersistence:
        return w == pwPersistent || w == pwTransient;
    case kwClassConcurrency:
        return in(w, {pwSynchronous, pwSequential, pwGuarded, pwActive});
    case kwProperty:
        return in(w, {pwPrivate, pwUndefined, pwStatic, pwVirtual, pwFriend, pwAbstract, pwContainer, pwLeaf,
                      pwExternal, pwStruct});
    case kwParameterization:
        return w == pwFormal || w == pwActual;
    case kwClassType:
        return in(w, {pwVIEW,          pwFORM,          pwInterface,       pwFusion,
                      pwUtility,       pwActive,        pwSimple,          pwParameterized,
                      pwAggregate,     pwMeta,          pwFusionAggregate, pwInterfaceUp,
                      pwInterfaceLeft, pwInterfaceDown, pwInterfaceRight,  pwEntityObject,
                      pwControlObject, pwDesignElement, pwClassAndObjects, pwClassOnly,
                      pwComponent,     pwUMLComponent});
    case kwSmoothing:
        return w == pwSmooth || w == pwUnsmooth;
    case kwLineStyle:
        return in(w, {pwPlain, pwWideGray, pwDash, pwParallel, pwWide});
    case kwJustification:
        return in(w, {pwLeft, pwRight, pwCenter});
    case kwJustifyActions:
        return w == pwLeft || w == pwCenter;
    case kwScopeType:
        return w == pwLocal || w == pwGlobal;
    case kwType:
        return in(w, {pwData, pwControl, pwMacintosh, pwWindows});
    case kwCollection:
        return w == pwMultipleInstance || w == pwSingleInstance;
    case kwNameVisibility:
        return w == pwVisible || w == pwInvisible;
    case kwMenuStyle:
        return in(w, {pwPullDown, pwPopup, pwHorizontal, pwVertical, pwClone});
    case kwResourceStyle:
        return in(w, {pwFlag, pwSemaphore, pwQueue, pwMailbox, pwInPort, pwOutPort, pwInOutPort, pwLock, pwInterface});
    case kwModuleType:
        return in(w, {pwFunctionModule, pwLibraryModule, pwClassModule, pwFunctionLoop, pwFunctionDecision,
                      pwSubsystemModule, pwGlobalDataModule, pwISRModule, pwMainProgramModule, pwSpecificationModule,
                      pwBodyModule, pwBodyAndSpecification});
    case kwStructureType:
        return inRange(w, pwFusionGenSpec, pwUMLSplitter);
    case kwTableStyle:
        return in(w, {pwOrganizer, pwList, pwTools});
    case kwPathStyle:
        return in(w, {pwDiagramPath, pwTextNote, pwAudioNote});
    case kwStateType:
        return in(w, {pwObjectInstance,  pwStandard,
                      pwInteraction,     pwAggregate,
                      pwInitial,         pwFinal,
                      pwRequirement,     pwComplexTransition,
                      pwHistory,         pwStubbedTransition,
                      pwActivity,        pwSynchronization,
                      pwDecision,        pwSend,
                      pwReceive,         pwUseCase,
                      pwActor,           pwUseCaseMarked,
                      pwTimeSignal,      pwFlowFinal,
                      pwExpansionRegion, pwSynchronizationVertical,
                      pwUnbordered,      pwObjective,
                      pwSubjective});
    case kwEntryType:
        return inRange(w, pwNoType, pwObjectConnection);
    case kwExplosionType:
        return inRange(w, pwScreenExplosion, pwPathExplosion);
    case kwLineTermination:
        return inRange(w, pwNoHead, pwDependencySocketHead);
    case kwProperties:
        return in(w, {pwUndefined, pwStatic, pwVirtual, pwFriend, pwAttributeType});
    case kwExportControl:
        return in(w, {pwPrivate, pwPublic, pwUndefined, pwProtected, pwImplementation});
    // A keyword without a list of its own accepts every word, so a true result does not show that
    // the keyword takes words at all.
    default:
        return true;
    }
}

bool ReadStatementValues(TDgmParser &p, MessageNumber k, const ImportReadContext &context, ImportValues &v)
{
    // Cleared before anything is read, so that even a failed statement holds no values of an
    // earlier one.
    v.clear();
    switch (formOf(k)) {
    case Form::None:
        // No token is read, so whatever follows the keyword is left for the caller.
        return true;
    case Form::Int:
        return readInt(p, v.ints[0]);
    case Form::OnOff: {
        MessageNumber w = 0;
        if (!readWord(p, w) || (w != pwOn && w != pwOff))
            return false;
        v.words.push_back(w);
        return true;
    }
    case Form::OnOnly: {
        MessageNumber w = 0;
        // The word for off is refused here, unlike in the pattern above: the statement can switch
        // the setting on, and leaving it out is the only other choice.
        if (!readWord(p, w) || w != pwOn)
            return false;
        v.words.push_back(w);
        return true;
    }
    case Form::AnyWord:
    case Form::SetWord: {
        MessageNumber w = 0;
        if (!readWord(p, w) || !WordAllowedForKeyword(k, w))
            return false;
        v.words.push_back(w);
        return true;
    }
    case Form::String: {
        std::string s;
        if (!readString(p, s))
            return false;
        // Only kwName is cut to 200 characters at this point; the other strings are passed on at
        // full length.
        v.strings.push_back(k == kwName ? cut(std::move(s), kMaxListString) : std::move(s));
        return true;
    }
    case Form::ContinuedString: {
        std::string s;
        if (!readString(p, s))
            return false;
        // A long text is written as several statements of the same keyword; each one continues it.
        // The caller's field limits cut the joined text, so it is never longer than a statement
        // per text character.
        while (s.size() < ImportValues::kMaxHexBytes) {
            const std::int32_t mark = p.fIndex;
            if (p.GetToken() != kTokenKeyword || p.fKeyword != k) {
                // The token read ahead starts something else, so it is given back and the caller
                // meets it as its next statement.
                p.fIndex = mark;
                break;
            }
            std::string more;
            // Once the repeated keyword has been consumed its string is required, and the whole
            // text fails without it.
            if (!readString(p, more))
                return false;
            s += more;
        }
        v.strings.push_back(std::move(s));
        return true;
    }
    case Form::Rect:
        if (!take(p, kTokenRectangle))
            return false;
        v.rect = p.fRectangle;
        return true;
    case Form::Point:
        if (!take(p, kTokenPoint))
            return false;
        v.points.push_back(p.fPoint);
        return true;
    case Form::List:
        return readList(p, v.names);
    case Form::EventTimes:
        return readList(p, v.names);
    case Form::PointList:
        // At least one point is required; further ones are optional.
        if (!take(p, kTokenPoint))
            return false;
        v.points.push_back(p.fPoint);
        while (p.PeekNextToken() == kTokenPoint) {
            p.GetToken();
            // The first point counts towards the limit, so a list of exactly kMaxPoints passes and
            // one more fails the statement instead of being dropped.
            if (v.points.size() >= ImportValues::kMaxPoints)
                return false;
            v.points.push_back(p.fPoint);
        }
        return true;
    case Form::TwoStrings:
        // The entries are created first because the strings are read straight into them. The &&
        // operator keeps the reading in statement order and stops at the first value that does not
        // fit.
        v.strings.resize(2);
        return readString(p, v.strings[0]) && readString(p, v.strings[1]);
    case Form::StringInt:
        v.strings.resize(1);
        return readString(p, v.strings[0]) && readInt(p, v.ints[0]);
    case Form::StringStringWord: {
        v.strings.resize(2);
        MessageNumber w = 0;
        if (!readString(p, v.strings[0]) || !readString(p, v.strings[1]) || !readWord(p, w))
            return false;
        v.words.push_back(w);
        return true;
    }
    case Form::FieldData:
        v.strings.resize(3);
        // The integer stands between the second and third string in the text, so the order of
        // these calls has to follow the statement and not the layout of the result.
        return readString(p, v.strings[0]) && readString(p, v.strings[1]) && readInt(p, v.ints[0])
               && readString(p, v.strings[2]);
    case Form::ThreeInts:
        if (!readInt(p, v.ints[0]) || !readInt(p, v.ints[1]) || !readInt(p, v.ints[2]))
            return false;
        // Outside a cell group each number must lie in 0 to 255, so 255 0 256 is refused. With
        // context.cellGroup set, the three integers are passed on unchecked.
        if (!context.cellGroup)
            for (std::int16_t c : v.ints)
                if (c < 0 || c > 255)
                    return false;
        return true;
    case Form::TwoInts:
        return readInt(p, v.ints[0]) && readInt(p, v.ints[1]);
    case Form::Fill:
        // Both ends are valid, so 0 and 32 pass while -1 and 33 fail.
        return readInt(p, v.ints[0]) && v.ints[0] >= 0 && v.ints[0] <= 32;
    case Form::WordString: {
        MessageNumber w = 0;
        v.strings.resize(1);
        if (!readWord(p, w) || !WordAllowedForKeyword(k, w) || !readString(p, v.strings[0]))
            return false;
        v.words.push_back(w);
        return true;
    }
    case Form::TwoWords: {
        MessageNumber a = 0, b = 0;
        if (!readWord(p, a) || !readWord(p, b))
            return false;
        // kwConcurrency has no word list, so its two words are taken as they come. For the other
        // keywords both words are checked against the same list, whatever their position.
        if (k != kwConcurrency && (!WordAllowedForKeyword(k, a) || !WordAllowedForKeyword(k, b)))
            return false;
        v.words = {a, b};
        return true;
    }
    case Form::WordList: {
        MessageNumber w = 0;
        if (!readWord(p, w))
            return false;
        v.words.push_back(w);
        while (p.PeekNextToken() == kTokenParameter) {
            p.GetToken();
            if (v.words.size() >= ImportValues::kMaxWords)
                return false;
            v.words.push_back(p.fParameter);
        }
        // The words are collected first and checked afterwards, so one word that is no text style
        // fails the whole statement. For kwCharacteristics, words of all kinds are passed on.
        if (k == kwStyle)
            for (MessageNumber s : v.words)
                if (!in(s, {pwBold, pwItalic, pwUnderline, pwOutline, pwShadow, pwPlain, pwTransparent}))
                    return false;
        return true;
    }
    case Form::StringAsNumber: {
        std::string s;
        if (!readString(p, s))
            return false;
        // Parsed as an int, so that a number too large for 16 bits is noticed before it is
        // narrowed.
        int value = 0;
        const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
        // The whole string has to be a number in the 16-bit range, otherwise 0 is delivered and
        // the statement still succeeds. "12" gives 12, while "12a", an empty string and "40000"
        // each give 0.
        if (error != std::errc() || end != s.data() + s.size() || value < -32768 || value > 32767)
            value = 0;
        v.ints[0] = static_cast<std::int16_t>(value);
        return true;
    }
    case Form::HexList:
        if (!take(p, kTokenHexText))
            return false;
        v.hex = p.fString;
        while (p.PeekNextToken() == kTokenHexText) {
            p.GetToken();
            // The sum is tested before the piece is appended: reaching the limit exactly is
            // accepted, and going past it fails the statement.
            if (v.hex.size() + p.fString.size() > ImportValues::kMaxHexBytes)
                return false;
            v.hex += p.fString;
        }
        return true;
    case Form::CoupleList: {
        std::string name;
        if (!readString(p, name) || !take(p, kTokenPoint))
            return false;
        // Names and points grow together, so pointNames[i] always belongs to points[i] once the
        // statement has been read.
        v.pointNames.push_back(cut(std::move(name), kMaxListString));
        v.points.push_back(p.fPoint);
        while (p.PeekNextToken() == kTokenString) {
            p.GetToken();
            // The name is copied out before take reads the next token. A further name without a
            // point after it fails the statement.
            name = p.fString;
            if (!take(p, kTokenPoint) || v.points.size() >= ImportValues::kMaxPoints)
                return false;
            v.pointNames.push_back(cut(std::move(name), kMaxListString));
            v.points.push_back(p.fPoint);
        }
        return true;
    }
    case Form::IntOrWord: {
        // The flag applies to kwStateType and kwEntryType alike. An integer goes to ints[0]
        // without a range check, a word to words after the check against its list, so the caller
        // must look in the member that matches its own context.
        if (context.stateTypeInteger)
            return readInt(p, v.ints[0]);
        MessageNumber w = 0;
        if (!readWord(p, w) || !WordAllowedForKeyword(k, w))
            return false;
        v.words.push_back(w);
        return true;
    }
    }
    // Every pattern above returns by itself; this line only gives the function a result for a
    // value outside the enumeration.
    return false;
}
