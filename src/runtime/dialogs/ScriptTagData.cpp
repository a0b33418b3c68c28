/*
 * Holds the tag help as constant text and gives it out through one function. Each kSection array
 * keeps the lines of one group, kSections pairs every array with its heading, and
 * ScriptTagSections returns a view of that table. Nothing is built, parsed or changed while the
 * program runs, so there is no set-up call and no order of calls to respect. The row order of
 * kSections is the order of the groups. No line here runs a tag; the texts only describe what the
 * interpreter does.
 */
#include "runtime/dialogs/ScriptTagReference.h"

// The reference list of the report-script tags, as the Insert Tag dialog shows it: one line per tag
// form, " - " and a one-line description. The forms are the vocabulary of the script language;
// keep them in step with the interpreter.

namespace {

// Each literal is raw with the delimiter ~, so it ends only at a closing bracket followed by ~ and
// a double quote; quotes and brackets in the text need no escape. The comma after each line
// matters: without it the compiler joins two neighbouring literals into one entry and reports no
// error. The array size comes from the list, so a new line needs no count. Some suffixes return in
// later groups, such as SC for the structure chart and STD for the state model.
constexpr const char *kSection0[] = {
    R"~(UseCLS - Conditionally include text on this line based on Class Model checkbox.)~",
    R"~(UseCODE - Conditionally include text on this line based on Code checkbox.)~",
    R"~(UseDD - Conditionally include text on this line based on Dictionary checkbox.)~",
    R"~(UseDFD - Conditionally include text on this line based on Data Flow Diagram checkbox.)~",
    R"~(UseERD - Conditionally include text on this line based on Data Model checkbox.)~",
    R"~(UseGLOSSARY - Conditionally include text on this line based on Glossary checkbox.)~",
    R"~(UseHTML - Conditionally include text on this line based on HTML checkbox.)~",
    R"~(UseOBJ - Conditionally include text on this line based on Object Diagram checkbox.)~",
    R"~(UseRQT - Conditionally include text on this line based on Requirements checkbox.)~",
    R"~(UseSC - Conditionally include text on this line based on Structure Chart checkbox.)~",
    R"~(UseSCRAPBOOK - Conditionally include text on this line based on Scrapbook checkbox.)~",
    R"~(UseSPEC - Conditionally include text on this line based on Specification checkbox.)~",
    R"~(UseSTD - Conditionally include text on this line based on State Model checkbox.)~",
    R"~(UseTest - Conditionally include text on this line based on Test checkbox.)~",
    R"~(UseTSK - Conditionally include text on this line based on Task Diagram checkbox.)~",
    R"~(UseSCREEN - Conditionally include text on this line based on Screen checkbox.)~",
};

// A tag form ends at the first hyphen with a blank on both sides. Inside the form, semicolons part
// the parameters, and three dots stand for the script between an opening tag and its EndEach.
// ListAdd and ListSearch return the ID by which the other tags address an item; as ListSearch
// gives 0 for a missing name, 0 cannot also be the ID of an item. The DATABLOCK parameter of
// ListSet belongs with the DataBlock tag in kSection11.
constexpr const char *kSection1[] = {
    R"~(ListCreate"ListName" - Create an empty list named ListName.)~",
    R"~(ListAdd"ListName;Name" - Add Name to the end of ListName and return its ID.)~",
    R"~(ListDelete"ListName;ID" - Delete the item at ID from ListName.)~",
    R"~(ListCopy"SrcList;DstList" - Copy all items of SrcList into DstList.)~",
    R"~(ListSearch"ListName;Name" - Return ID of Name in ListName, or 0 if not found.)~",
    R"~(ListCount"ListName" - Return the number of items in ListName.)~",
    R"~(ListGet"ListName;ID" - Return the item at ID in ListName.)~",
    R"~(ListSet"ListName;ID;Name" - Set item at ID to Name in ListName.  Alternatively assign values from DataBlock using parameters ListName;DATABLOCK)~",
    R"~(ListClear"ListName" - Remove all items from ListName.)~",
    R"~(ListAlphabetize"ListName" - Sort the items of ListName alphabetically.)~",
    R"~(ListID"ListName" - Return ID of current item while looping through ListName.)~",
    R"~(BeginEachList"ListName"...EndEach - Loop through items in NameList.)~",
    R"~(BeginEachDiagramInList"ListName"...EndEach - Loop through diagrams whose names are items in ListName.)~",
};

// StrPos takes the string to find first and the string to search second, the reverse of StrReplace
// and StrFindField, where the source comes first. Its 0 means not found, so a found position is
// never 0. StrType answers with a code: 42 gives 1 for an integer, 2.5 gives 2 for a float and an
// empty string gives 0. StrCountFields counts fields, not delimiters, so a,b,c parted by commas
// gives 3.
constexpr const char *kSection2[] = {
    R"~(StrLen"xxx" - Returns length of string variable named xxx, or literal string in single quotes, or %%GetVariable.)~",
    R"~(StrCopy"aaa;bbb;ccc" - Returns substring of aaa starting at position bbb with length ccc.)~",
    R"~(StrPos"aaa;bbb" - Returns position of string aaa within string bbb, or 0 if not found.)~",
    R"~(StrPosWildcards"FindStr;StringName;WholePartial;Scope;CaseSensitivity;StartAt;MatchFirst;MatchLast" - Return 0 or 1 indicating if FindStr found in StringName.  See documentation.)~",
    R"~(StrChr"aaa" - Returns the character whose ordinal value is aaa.)~",
    R"~(StrOrd"aaa" - Returns the ordinal value of the first character of aaa.)~",
    R"~(StrReplace"SrcStr;FindStr;ReplaceStr;Occurrences;CaseSensitivity" - Replace occurrences of FindStr with ReplaceStr within SrcStr.  See documentation.)~",
    R"~(StrNthField"SrcStr;DelimiterStr;Occurrence" - Returns substring SrcStr at Occurrence for given delimiter.  DelimiterStr is a literal string or variable name.)~",
    R"~(StrCountFields"SrcStr;DelimiterStr" - Returns number of fields in SrcStr separated by delimiter.  DelimiterStr is a literal string or variable name.)~",
    R"~(StrFindField"SrcStr;DelimiterStr;FindStr" - Returns index of first item matching FindStr in SrcStr separated by delimiter.)~",
    R"~(StrWrite"xxx" - Write value of string variable or literal xxx to output.)~",
    R"~(StrUpperCase"xxx" - Returns string xxx converted to upper case.)~",
    R"~(StrLowerCase"xxx" - Returns string xxx converted to lower case.)~",
    R"~(StrType"StrName" - Returns the type of a string where 0 is Empty, 1 is Integer, 2 is Float, 3 is Alpha, 4 is AlphaNumeric and 5 is Other.)~",
    R"~(StrToClipboard"xxx" - Copy string xxx to the clipboard.)~",
    R"~(StrFromClipboard - Returns the text on the clipboard.)~",
    R"~(StrNoWhitespace"xxx" - Return string value with whitespace characters (CR, LF, TAB) removed, where xxx is a string variable, expression or literal.)~",
};

// CustomDataSet and CustomDataAdd share the closing tag CustomDataEnd, which has no line of its
// own and repeats the name of the data it closes. Set creates the named text and Add puts more at
// its end. CustomDataProcess runs the stored text as script, while CustomDataToReport writes it to
// the output. Read and Write take the data name before the file name.
constexpr const char *kSection3[] = {
    R"~(CustomDataSet"Name"...CustomDataEnd"Name" - Create named custom data from text within these tags.)~",
    R"~(CustomDataAdd"Name"...CustomDataEnd"Name" - Append text within these tags to named custom data.)~",
    R"~(CustomDataProcess"Name" - Process text in named custom data as a routine.)~",
    R"~(CustomDataToReport"Name" - Write text of named custom data to output.)~",
    R"~(CustomDataRead"Name;Filename" - Read named custom data from file Filename.)~",
    R"~(CustomDataWrite"Name;Filename" - Write named custom data to file Filename.)~",
    R"~(CustomDataStrCopy"aaa;bbb;ccc" - Returns substring of custom data aaa starting at position bbb with length ccc.)~",
    R"~(SetCustomData"XXX;YYY" - Set custom data named XXX to value YYY.)~",
};

// Where a line says "named in variable XXX", the parameter is a variable that holds the path, not
// the path itself. DeleteFile and CopyFile report 1 for success and 0 for failure. GetFile leaves
// the returned name in the output, which is why its line shows the tag wrapped in an HTML comment.
// WriteFile acts on the output that follows it, so its place in a script matters.
constexpr const char *kSection4[] = {
    R"~(SetInputPath"XXX" - Set folder from which script files are read to path in variable XXX.)~",
    R"~(SetOutputPath"XXX" - Set folder to which output files are written to path in variable XXX.)~",
    R"~(ResetOutputPath"XXX" - Restore output folder to its original path.)~",
    R"~(GetInputPath - Returns folder from which script files are read.)~",
    R"~(GetOutputPath - Returns folder to which output files are written.)~",
    R"~(GetFile"XXX" - Copies file named in variable XXX from script to output folder and returns file name.  To ignore return use <!--%%GetFile"Logo.gif"-->.)~",
    R"~(DeleteFile"XXX" - Delete file named in variable XXX.  Returns 1 if success, 0 if failed.)~",
    R"~(WriteFile"XXX" - Direct following output to file named in variable XXX.)~",
    R"~(ReadFile"XXX" - Returns contents of file named in variable XXX.)~",
    R"~(CopyFile"XXX;YYY" - Copy file named in variable XXX to file named in variable YYY, overwriting it if it already exists.  Returns 1 if success, 0 if failed.)~",
    R"~(ProcessFile"XXX" - Process script file named in variable XXX.)~",
    R"~(FileExists"XXX" - Returns 1 if file named in variable XXX exists, else returns 0.)~",
    R"~(DocumentOpen"XXX" - Open a Quorvane document from disk with full file path named in variable XXX.)~",
    R"~(DocumentSave"XXX" - Save open Quorvane document with full file path named in variable XXX.)~",
    R"~(DocumentClose"XXX" - Close open Quorvane document with full file path named in variable XXX.)~",
    R"~(DocumentShow"XXX" - Bring window of open document with full file path named in variable XXX to front.)~",
};

// Read and Write name a file, while Clear, Add and Get work on the values of the one data file and
// name none. The AsName forms take the type as a third parameter. In the Get forms the source
// comes first: with A;B, the value of A in the data file goes into the script variable B.
constexpr const char *kSection5[] = {
    R"~(DataFileRead"XXX" - Read data file named in variable XXX.)~",
    R"~(DataFileWrite"XXX" - Write data file named in variable XXX.)~",
    R"~(DataFileClear - Clear all values of the data file.)~",
    R"~(DataFileAdd"XXX;YYY" - Add variable XXX with value YYY to the data file.)~",
    R"~(DataFileAddAsName"XXX;YYY;ZZZ" - Add variable XXX with value YYY and type ZZZ to the data file.)~",
    R"~(DataFileGet"XXX;YYY" - Set variable YYY to the value of data file variable XXX.)~",
    R"~(DataFileGetAsName"XXX;YYY;ZZZ" - Set variable YYY to the value of data file variable XXX of type ZZZ.)~",
};

// ChartFile stands apart from the rest, as it needs no loop and works on a chart file in the
// Simulation folder. The Scrapbook value tags speak of the current item, which BeginEachScrapbook
// supplies, so they belong between that tag and its EndEach.
constexpr const char *kSection6[] = {
    R"~(ChartFile"XXX" - Returns name of image file generated from chart file named by variable XXX stored in Simulation folder.)~",
    R"~(BeginEachScrapbook...EndEach - Loop through items of the project scrapbook.)~",
    R"~(ScrapbookTitle - Returns title of current scrapbook item.)~",
    R"~(ScrapbookType - Returns type of current scrapbook item.)~",
    R"~(ScrapbookIndentation - Returns indentation level of current scrapbook item.)~",
    R"~(ScrapbookFileName - Returns file name of current scrapbook item.)~",
    R"~(ScrapbookDiagram - Returns diagram name of current scrapbook item.)~",
    R"~(ScrapbookComments - Returns comments of current scrapbook item.)~",
    R"~(ScrapbookImageFile - Returns image file name of current scrapbook item.)~",
};

// Tags that return a value, such as UserName, stand here beside tags that change how the script
// runs, such as NoOutput. ContinueEach is easily misread: a TRUE condition lets the loop go on and
// FALSE ends it early. NoBrowserImagesText does the work of four other tags in this group, so a
// change to one of them concerns its line too. The dashes inside the COMMENT form and the HTML
// comment form have no blanks around them, so the first spaced hyphen is still the one before the
// description.
constexpr const char *kSection7[] = {
    R"~(ReportName - Returns name of this report script.)~",
    R"~(UserName - Returns name of current user.)~",
    R"~(Organization - Returns organization of current user.)~",
    R"~(ComputerDate - Returns current date.)~",
    R"~(ComputerTime - Returns current time.)~",
    R"~(ProjectFolder - Returns path of project folder.)~",
    R"~(ScrapbookFolder - Returns path of scrapbook folder.)~",
    R"~(SimulationFolder - Returns path of simulation folder.)~",
    R"~(PreferenceFile - Returns path of preference file.)~",
    R"~(Execute"Path;Parameters" - Run program or DLL method.  Path indicates full file path of EXE file or just filename if stored in HTML Scripts folder.)~",
    R"~(RemoveBlankLines - This tag removes any lines from the output that contain only white space.)~",
    R"~(Description"XXX" - Description of this script shown in the script list.)~",
    R"~(Help"XXX" - Help text of this script shown when it is selected.)~",
    R"~(Debug - Run script in the script debugger.)~",
    R"~(ContinueEach"XXX" - Used inside %%BeginEachXXX..%%EndEach loop to terminate early if condition XXX evaluates to FALSE.)~",
    R"~(NoBrowser - Do not open the browser on the output when the script ends.)~",
    R"~(NoImages - Do not generate diagram image files.)~",
    R"~(NoTextFiles - Do not generate text files.)~",
    R"~(NoBrowserImagesText - Optimize report generator by doing NoBrowser, NoImages, NoTextFiles and HideProgressDialog in one tag.)~",
    R"~(NoDictionaryNeeded - The report generator normally requires a dictionary document.  Put this tag at the top of an action script when you do not need a dictionary.)~",
    R"~(HideProgressDialog - Do not show the progress dialog while the script runs.)~",
    R"~(NoOutput - Do not write an output file.)~",
    R"~(ChangeDefaults"X=T;Y=F" - Change options on Generate HTML Reports dialog before script processing begins with one or semicolon separated boolean assignments.)~",
    R"~(API"XXX" - Call application programming interface function XXX.)~",
    R"~(COMMENT"------------------------------XXX------------------------------" - Type a script comment that is not copied to output file.)~",
    R"~(<!--XXX--> - Replace XXX with a comment that is copied to output file.  It can even include tags that get processed but whose output is a comment.)~",
    R"~(URL"url" - Open url in the browser.)~",
    R"~(Wait"MilliSec" - Wait MilliSec milliseconds before continuing.)~",
    R"~(Beep - Sound the system beep.)~",
    R"~(Quit - Quit Quorvane.)~",
    R"~(ShowInfoDialogs - Show information dialogs while the script runs.)~",
    R"~(HideInfoDialogs - Hide information dialogs while the script runs.)~",
};

// SetSelection and ClearSelection are listed twice, once for a free name and once for the name
// AddBRforCR, which changes how text of several lines is returned. A lookup by tag name alone
// therefore finds two lines; the full forms differ. NotSelection closes with EndSelection, as
// BeginSelection does. N is part of the tag name, so the answer to Question3 comes from Response3.
constexpr const char *kSection8[] = {
    R"~(SetSelection"aaa" - Set selection aaa.)~",
    R"~(ClearSelection"aaa" - Clear selection aaa.)~",
    R"~(Selection"xxx;aaa;bbb;ccc" - Presents selection dialog where xxx is question and aaa...ccc are ; delimited selections. Alternatively, provide variable containing parameters.)~",
    R"~(MultipleSelection"xxx;aaa;bbb;ccc" - Presents dialog where xxx is question and any of aaa...ccc may be selected.)~",
    R"~(SelectionButton"xxx;aaa;bbb;ccc" - Presents dialog where xxx is question and aaa...ccc are buttons.)~",
    R"~(BeginSelection"aaa"...EndSelection"aaa" - Used to execute enclosed script if selection aaa is set.  Parameter aaa may be a conditional expression.)~",
    R"~(NotSelection"aaa"...EndSelection"aaa" - Used to execute enclosed script if selection aaa is not set.)~",
    R"~(Message"xxx" - Presents message xxx in a dialog.)~",
    R"~(QuestionN"xxx" - Presents question xxx in a dialog with an edit field where N is 1 through 9.)~",
    R"~(ResponseN - Returns response to question N.)~",
    R"~(SetSelection"AddBRforCR" - Causes tags that return multiple lines of text to add <BR> tag before each carriage return to enhance HTML browser viewing.)~",
    R"~(ClearSelection"AddBRforCR" - Stop adding <BR> tag before each carriage return.)~",
};

// The lines follow the order of a script: DialogBegin creates the dialog, the field tags add to
// it, and DialogEnd shows it and waits, so the fields go before DialogEnd. The field tags share
// Caption, Variable, Action and Property in that order. Only DialogListBox and DialogCheckList
// take a fifth parameter, Items, at the end.
constexpr const char *kSection9[] = {
    R"~(DialogBegin"Caption;Width;FieldStart" - Create dialog named by Caption.  Width and FieldStart in pixels indicates dialog width and left edge of edit fields.)~",
    R"~(DialogEditText"Caption;Variable;Action;Property" - Add text field to dialog.)~",
    R"~(DialogEditInteger"Caption;Variable;Action;Property" - Add integer field to dialog.)~",
    R"~(DialogStaticText"Caption;Variable;Action;Property" - Add static text to dialog.)~",
    R"~(DialogListBox"Caption;Variable;Action;Property;Items" - Add list box with Items to dialog.)~",
    R"~(DialogCheckList"Caption;Variable;Action;Property;Items" - Add check list with Items to dialog.)~",
    R"~(DialogEditMemo"Caption;Variable;Action;Property" - Add multiple line text field to dialog.)~",
    R"~(DialogButton"Caption;Variable;Action;Property" - Add button to dialog.)~",
    R"~(DialogEnd - Present the dialog and wait until it is closed.)~",
};

// While the tags of kSection9 build a script's own dialogs, these drive the windows of the
// application. AppNextWindowScript only queues its script, so it goes before the step that opens
// the window; AppRunWindowScript runs the next queued one at once. AppMenuCommand carries the
// script for its dialog in its second parameter.
constexpr const char *kSection10[] = {
    R"~(AppDialogControls"Controls" - Returns list of controls of the current application dialog.)~",
    R"~(AppDialogReadControl"ControlName;ControlValue" - Read value of named control of the current application dialog into ControlValue.)~",
    R"~(AppDialogWriteControl"ControlName;ControlValue" - Write ControlValue into named control of the current application dialog.)~",
    R"~(AppDialogClickControl"ControlName" - Click named control of the current application dialog.)~",
    R"~(AppMenuCommand"CmdNumber;CmdScript" - Do menu command identified by CmdNumber variable.  If dialog presented, use CmdScript to fill data or click button.)~",
    R"~(AppNextWindowScript"CmdScript" - Queue CmdScript to run against the next window that opens.)~",
    R"~(AppRunWindowScript - Run the next queued window script now.)~",
};

// Square brackets, as in GetVariable[xxx], let a tag stand inside the double quotes of another.
// BeginEachIf runs its body once at most, although it shares BeginEach and EndEach with true loops
// such as BeginEachWhile. The DataBlock separator contains a ~, but the raw literal does not end
// there, since no closing bracket comes before it. The same 5 / 2 gives 2.5 after RealMath and 2
// after IntegerMath, the default.
constexpr const char *kSection11[] = {
    R"~(SetVariable"xxx" - Create and assign variable of type integer or string.  xxx is of the form Name=123 or Name=text in single quotes.)~",
    R"~(GetVariable"xxx" - Returns a value from variable or expression. Tags that accept a parameter will accept %%GetVariable[xxx].)~",
    R"~(BeginEachWhile"xxx"...EndEach - Loop while expression xxx evaluates to TRUE.)~",
    R"~(BeginEachIf"xxx"...EndEach - Process nested script once if expression xxx evaluates to TRUE.)~",
    R"~(DataBlock"Value1$|~Value2$|~ValueN" - Define a data block for use by an ArraySet or ListSet tag.  Values in data stream are separated by $|~ delimiter.)~",
    R"~(IsSelection['Name'] - Used in variable expression to return 1 if named selection exists else returns 0.)~",
    R"~(SetField"Name" - Set current field to Name.)~",
    R"~(GetField"Name" - Returns value of field Name.)~",
    R"~(Math"Function;X" - Returns result of math Function applied to X.)~",
    R"~(RealMath - Force floating point math on all numbers, even those that look like integers (ie. 5 / 2 = 2.5).)~",
    R"~(IntegerMath - Use integer math on numbers that look like integers (ie. 5 / 2 = 2).  This is the default.)~",
};

// From GotoScreen on, two blanks follow the hyphen, so text cut after the first spaced hyphen
// still begins with a blank. The media tags name their target by Organizer and Index, and a third
// parameter, where there is one, is the new value. BeginEachPtInRect takes the rectangle first, so
// X and Y are the fifth and sixth values. For NotePlay, Instrument starts at 1, but Pitch and
// Velocity at 0. Beep is listed in kSection7 as well.
constexpr const char *kSection12[] = {
    R"~(BeginEachPtInRect"T;L;B;R;X;Y"...EndEach - Process nested script if point X,Y is inside of rectangle T,L,B,R.  Used for hotspot events in Screen prototypes.)~",
    R"~(Global"X" - Create and assign global variable that retains its value while in screen browse mode.  X is of the form Name=123 or Name=text in single quotes.)~",
    R"~(GotoScreen"X" -  Show screen X in browse mode.)~",
    R"~(Time -  Get Time in form 8:32 PM.)~",
    R"~(Date -  Get Date in form 12/31/14.)~",
    R"~(SQLDate -  Get SQL Date in form 2014-07-03.)~",
    R"~(DateTimeSeconds -  Get Date and Time in seconds.)~",
    R"~(ScreenOffsetX -  Returns horizontal offset of screen in browse mode.)~",
    R"~(ScreenOffsetY -  Returns vertical offset of screen in browse mode.)~",
    R"~(VideoPlay"Organizer;Index" -  Play video at Index of Organizer.)~",
    R"~(VideoPlayOnce"Organizer;Index" -  Play video at Index of Organizer once.)~",
    R"~(VideoStop"Organizer;Index" -  Stop video at Index of Organizer.)~",
    R"~(VideoShow"Organizer;Index" -  Show video at Index of Organizer.)~",
    R"~(VideoHide"Organizer;Index" -  Hide video at Index of Organizer.)~",
    R"~(VideoRepeat"Organizer;Index" -  Play video at Index of Organizer repeatedly.)~",
    R"~(VideoVolume"Organizer;Index;Volume" -  Set volume of video at Index of Organizer.)~",
    R"~(VideoPosition"Organizer;Index;Second" -  Move video at Index of Organizer to Second.)~",
    R"~(VideoTop"Organizer;Index;Top" -  Set top of video at Index of Organizer.)~",
    R"~(VideoLeft"Organizer;Index;Left" -  Set left of video at Index of Organizer.)~",
    R"~(VideoWidth"Organizer;Index;Width" -  Set width of video at Index of Organizer.)~",
    R"~(VideoHeight"Organizer;Index;Height" -  Set height of video at Index of Organizer.)~",
    R"~(AudioPlay"Organizer;Index" -  Play audio at Index of Organizer.)~",
    R"~(AudioStop"Organizer;Index" -  Stop audio at Index of Organizer.)~",
    R"~(AudioRepeat"Organizer;Index" -  Play audio at Index of Organizer repeatedly.)~",
    R"~(AudioVolume"Organizer;Index;Volume" -  Set volume of audio at Index of Organizer.)~",
    R"~(AudioPosition"Organizer;Index;Second" -  Move audio at Index of Organizer to Second.)~",
    R"~(NotePlay"Instrument;Pitch;Velocity" -  Play note specified by integer parameters, Instrument=1..128, Pitch=0..127 and Velocity=0..127.)~",
    R"~(Beep -  Sound the system beep.)~",
    R"~(HTMLShow"Organizer;Index" -  Show HTML view at Index of Organizer.)~",
    R"~(HTMLHide"Organizer;Index" -  Hide HTML view at Index of Organizer.)~",
    R"~(HTMLTop"Organizer;Index;Top" -  Set top of HTML view at Index of Organizer.)~",
    R"~(HTMLLeft"Organizer;Index;Left" -  Set left of HTML view at Index of Organizer.)~",
    R"~(HTMLWidth"Organizer;Index;Width" -  Set width of HTML view at Index of Organizer.)~",
    R"~(HTMLHeight"Organizer;Index;Height" -  Set height of HTML view at Index of Organizer.)~",
    R"~(HTMLShowBrowser"Organizer;Index" -  Open page of HTML view at Index of Organizer in the browser.)~",
};

// Semicolons part the parameters, so the sizes inside one Dimension are parted by commas.
// ArrayDimension turns the one into the other: from 3;4 it returns 3,4, which ArrayDefine can take
// for an array of 3 by 4, or 12, elements. Such a string also serves as an index. The limit of 10
// dimensions is stated only in the ArrayDimension line.
constexpr const char *kSection13[] = {
    R"~(ArrayDefine"Name;Dimension;Value" - Create and initialize an array of integer or string values.  The Dimension parameter can be a simple integer, variable or literal string of form X,Y,Z for multi-dimensional arrays.)~",
    R"~(ArraySet"Name;Index;Value" - Set element at Index of array Name to Value.)~",
    R"~(ArrayGet"Name;Index" - Returns element at Index of array Name.)~",
    R"~(ArraySum"Name" - Returns sum of the elements of array Name.)~",
    R"~(ArrayGetDimension"Name" - Returns dimension string of array Name.)~",
    R"~(ArrayDimension"X;Y;..N" - Returns a dimension string of form X,Y,Z to size or index an array.  An array can have up to 10 dimensions where X, Y, etc are integers or variable names.)~",
    R"~(BeginEachArray"Name;Dimension"...EndEach - Loop through elements of array Name in Dimension.)~",
};

// The value tags read the selected entry, which the entry loops at the top supply. For
// Namespace:Class.Op1, LocalEntryName gives Op1, while BaseEntryName drops just the namespace and
// leaves Class.Op1. BeginEachDDEntry has a form without a type and one with it, and the second
// also takes a namespace after a semicolon. HasEntryDefinitionSection answers 1 or 0, so a script
// can test for a section before it reads it. SetEntryDetailField needs Section, Field and Value,
// though EntryDetailField reads with one parameter.
constexpr const char *kSection14[] = {
    R"~(BeginEachDDEntry...EndEach - Loops through all dictionary entries.)~",
    R"~(BeginEachDDEntry"xxx"...EndEach - Loops through dictionary entries of type xxx.  For entries in namespace use EntryType;Namespace.)~",
    R"~(BeginEachDDEntryMask"xxx"...EndEach - Loops through dictionary entries whose types are in mask xxx.)~",
    R"~(BeginEachDataTypeEntry...EndEach - Loops through data type entries of the dictionary.)~",
    R"~(BeginEachNamespace...EndEach - Loops through namespaces of the dictionary.)~",
    R"~(Namespace - Returns name of current namespace.)~",
    R"~(EntryName - Returns name of selected dictionary entry.)~",
    R"~(EntryNamespace - Returns namespace of selected dictionary entry.)~",
    R"~(LocalEntryName - Returns local portion of selected dictionary entry (i.e. returns Op1 for Namespace:Class.Op1).)~",
    R"~(BaseEntryName - Returns name of selected dictionary entry without its namespace.)~",
    R"~(GlossaryName - Returns glossary name of selected dictionary entry.)~",
    R"~(EntryComposition - Returns composition of selected dictionary entry.)~",
    R"~(EntryDefinition - Returns definition of selected dictionary entry.)~",
    R"~(EntryReferences - Returns references of selected dictionary entry.)~",
    R"~(EntryDetails - Returns details of selected dictionary entry.)~",
    R"~(EntryDetailField"xxx" - Returns detail field xxx of selected dictionary entry.)~",
    R"~(CodeReferenceURL - Returns URL of code file of selected dictionary entry.)~",
    R"~(SpecReferenceURL - Returns URL of specification file of selected dictionary entry.)~",
    R"~(HTMLReferenceURL - Returns URL of HTML file of selected dictionary entry.)~",
    R"~(TestReferenceURL - Returns URL of test file of selected dictionary entry.)~",
    R"~(EntrySpec - Returns specification text of selected dictionary entry.)~",
    R"~(EntryTest - Returns test text of selected dictionary entry.)~",
    R"~(EntryDefinitionSection"xxx" - Returns section xxx of definition of selected dictionary entry.)~",
    R"~(HasEntryDefinitionSection"xxx" - Returns 1 if definition of selected dictionary entry has section xxx, else 0.)~",
    R"~(SetEntryDefinitionSection"Section;Value" - Set Section of definition of selected dictionary entry to Value.)~",
    R"~(SetEntryDetailField"Section;Field;Value" - Set Field in Section of details of selected dictionary entry to Value.)~",
    R"~(SetLanguage"XXX" - Set active language where XXX is C/C++, Pascal/Delphi, Java, Ada, Basic, Fortran, SQL, CSharp, PHP, Xojo.)~",
    R"~(GetLanguage - Returns active language.)~",
    R"~(BeginEachEntryAttribute...EndEach - Loops through attributes of selected dictionary entry.)~",
    R"~(BeginEachEntryProperty...EndEach - Loops through properties of selected dictionary entry.)~",
    R"~(BeginEachEntryOperation...EndEach - Loops through operations of selected dictionary entry.)~",
    R"~(BeginEachEntryEvent...EndEach - Loops through events of selected dictionary entry.)~",
};

// These lines mirror the entry tags of kSection14 with Rqt in the names, and the parameter orders
// are the same: Section;Value for a definition, Section;Field;Value for a detail.
// BeginEachRqtEntry supplies the selected requirement that the others read or change. RqtParent
// and RqtChild have no counterpart in kSection14.
constexpr const char *kSection15[] = {
    R"~(BeginEachRqtEntry...EndEach - Loops through requirement entries.)~",
    R"~(RqtName - Returns name of selected requirement.)~",
    R"~(RqtNamespace - Returns namespace of selected requirement.)~",
    R"~(RqtParent - Returns parent of selected requirement.)~",
    R"~(RqtDefinition - Returns definition of selected requirement.)~",
    R"~(RqtChild - Returns child of selected requirement.)~",
    R"~(RqtDefinitionSection"xxx" - Returns section xxx of definition of selected requirement.)~",
    R"~(HasRqtDefinitionSection"xxx" - Returns 1 if definition of selected requirement has section xxx, else 0.)~",
    R"~(RqtDetailField"xxx" - Returns detail field xxx of selected requirement.)~",
    R"~(SetRqtDefinitionSection"Section;Value" - Set Section of definition of selected requirement to Value.)~",
    R"~(SetRqtDetailField"Section;Field;Value" - Set Field in Section of details of selected requirement to Value.)~",
};

// Two positions are in play: BeginEachEntryRef starts from the selected dictionary entry, for
// example that of a kSection14 loop, and the EntryRef tags read the reference this inner loop has
// reached. EntryReferences in kSection14 returns the references without a loop.
constexpr const char *kSection16[] = {
    R"~(BeginEachEntryRef...EndEach - Loops through references of selected dictionary entry.)~",
    R"~(EntryRefAnchor - Returns anchor of current entry reference.)~",
    R"~(EntryRefDocumentType - Returns document type of current entry reference.)~",
    R"~(EntryRefDocumentTitle - Returns document title of current entry reference.)~",
    R"~(EntryRefObjectType - Returns object type of current entry reference.)~",
    R"~(EntryRefTarget - Returns target of current entry reference.)~",
};

// Both loops feed the same RqtRef tags: they read a parent reference inside BeginEachRqtParentRef
// and a child reference inside BeginEachRqtChildRef. None of them tells which of the two it is, so
// a script knows the direction only from the loop it is in.
constexpr const char *kSection17[] = {
    R"~(BeginEachRqtParentRef...EndEach - Loops through parent references of selected requirement.)~",
    R"~(BeginEachRqtChildRef...EndEach - Loops through child references of selected requirement.)~",
    R"~(RqtRefAnchor - Returns anchor of current requirement reference.)~",
    R"~(RqtRefDocumentType - Returns document type of current requirement reference.)~",
    R"~(RqtRefDocumentTitle - Returns document title of current requirement reference.)~",
    R"~(RqtRefTarget - Returns target of current requirement reference.)~",
    R"~(RqtRefTargetObject - Returns target object of current requirement reference.)~",
};

// A cell lies where the current row meets the current column, so RqtMatrixCell depends on both
// loops, one inside the other; 4 rows and 3 columns give 12 cells. The Count tags return totals,
// while RqtMatrixRow and RqtMatrixColumn return the number of the row or column reached. The name
// of a column comes from RqtMatrixColumnName.
constexpr const char *kSection18[] = {
    R"~(BeginEachRqtMatrixRow...EndEach - Loops through rows of the requirement matrix.)~",
    R"~(BeginEachRqtMatrixColumn...EndEach - Loops through columns of the requirement matrix.)~",
    R"~(RqtMatrixRowCount - Returns number of rows of the requirement matrix.)~",
    R"~(RqtMatrixColumnCount - Returns number of columns of the requirement matrix.)~",
    R"~(RqtMatrixColumnName - Returns name of current requirement matrix column.)~",
    R"~(RqtMatrixCell - Returns value of current requirement matrix cell.)~",
    R"~(RqtMatrixRow - Returns number of current requirement matrix row.)~",
    R"~(RqtMatrixColumn - Returns number of current requirement matrix column.)~",
    R"~(RqtMatrixColumnType - Returns type of current requirement matrix column.)~",
    R"~(RqtMatrixView - Returns name of current requirement matrix view.)~",
    R"~(RqtMatrixQuery - Returns name of current requirement matrix query.)~",
};

// XXX is a three-digit index from 000 to 999 here, so there are 1000 counters. AnchorCounterXXX
// adds before it returns and AnchorCountXXX only reads: after ResetAnchors, AnchorCounter007 gives
// 1, AnchorCount007 then gives 1 too, and a second AnchorCounter007 gives 2. N has two meanings:
// the value of the counter in the first line, the index in the WriteFile line, where M is the
// value.
constexpr const char *kSection19[] = {
    R"~(AnchorXXX - Returns string of form AnchorN where N is current value at the anchor index XXX into array of 000 to 999 anchor values.)~",
    R"~(ResetAnchors - Reset all anchor values to 0.)~",
    R"~(AnchorCountXXX - Returns current value at the anchor index XXX.)~",
    R"~(AnchorCounterXXX - Increments value at the anchor index XXX and returns it.)~",
    R"~(ImageAnchor - Returns anchor of current image.)~",
    R"~(EntryAnchor - Returns anchor of selected dictionary entry.)~",
    R"~(EntryAnchorWithFilename - Returns anchor of selected dictionary entry with its file name.)~",
    R"~(RqtAnchor - Returns anchor of selected requirement.)~",
    R"~(RqtAnchorWithFilename - Returns anchor of selected requirement with its file name.)~",
    R"~(RelocateableAnchors - Generate anchors that do not depend on file names.)~",
    R"~(WriteFile"%%AnchorXXX" - Used to generate output filenames like AnchorN-M.html where N is anchor index XXX and M is current value of that anchor.)~",
};

// The diagram and table loops work on the current document, so they belong inside a document loop.
// BeginEachDiagramDocument can take a type number, such as 1 for SC or 2 for DFD; loops with the
// type in their name need none. BeginEachDesignDocument is the one for structure charts, which its
// name does not tell. BeginEachDocument runs its body once and serves to choose a document by
// name. ActiveDictionary is the only tag here that returns a value and does not loop.
constexpr const char *kSection20[] = {
    R"~(BeginEachDiagramDocument...EndEach - Loops through each open diagram document.)~",
    R"~(BeginEachDiagramDocument"XXX"...EndEach - Loops through each document of the specified document type XXX, where 1=SC, 2=DFD, etc.)~",
    R"~(BeginEachDiagram...EndEach - Loops through diagrams of current document.)~",
    R"~(BeginEachTable...EndEach - Loops through tables of current document.)~",
    R"~(BeginEachClassDocument...EndEach - Loops through each open class document.)~",
    R"~(BeginEachDesignDocument...EndEach - Loops through each open structure chart document.)~",
    R"~(BeginEachERDDocument...EndEach - Loops through each open data model document.)~",
    R"~(BeginEachOBJDocument...EndEach - Loops through each open object document.)~",
    R"~(BeginEachDFDDocument...EndEach - Loops through each open data flow document.)~",
    R"~(BeginEachSTDDocument...EndEach - Loops through each open state model document.)~",
    R"~(BeginEachTaskDocument...EndEach - Loops through each open task document.)~",
    R"~(BeginEachScreenDocument...EndEach - Loops through each open screen document.)~",
    R"~(BeginEachDDDocument...EndEach -  Loops through each open dictionary document.)~",
    R"~(ActiveDictionary - Returns name of active dictionary document.)~",
    R"~(BeginEachRqtDocument...EndEach - Loops through each open requirement document.)~",
    R"~(BeginEachDiagramByTitle...EndEach - Loops through diagrams of current document by title.)~",
    R"~(BeginEachTableByTitle...EndEach - Loops through tables of current document by title.)~",
    R"~(BeginEachDiagramByNumber...EndEach - Loops through diagrams of current document by number.)~",
    R"~(BeginEachTableByNumber...EndEach - Loops through tables of current document by number.)~",
    R"~(BeginEachDocument"Name"..EndEach - Set current document for tags used within this single execution loop.)~",
};

// The Document tags read the current document and the Image tags the current image, so their
// values change with the loops around them. BeginEachReferencedImage runs the opposite way to
// BeginEachImageEntry: it starts from the selected dictionary entry and finds images. Field labels
// and values share the index range 1 through 9, and the Set forms put the index before the new
// text.
constexpr const char *kSection21[] = {
    R"~(DocumentTitle - Returns title of current document.)~",
    R"~(DocumentMethod - Returns method of current document.)~",
    R"~(ImageNumber - Returns number of current image.)~",
    R"~(ImageName - Returns name of current image.)~",
    R"~(ImageTitle - Returns title of current image.)~",
    R"~(ImageNamespace - Returns namespace of current image.)~",
    R"~(ImageType - Returns type of current image.)~",
    R"~(ImageFile - Returns file name of current image.)~",
    R"~(ImageComment - Returns comment of current image.)~",
    R"~(ImageMap"ImageFile;LinkPrecedence" - Returns image map of current image.)~",
    R"~(ImageMapName"ImageFile" - Returns name of image map of current image.)~",
    R"~(ImageWidth - Returns width of current image.)~",
    R"~(ImageHeight - Returns height of current image.)~",
    R"~(BeginEachImageParentRQT...EndEach - Loops through parent requirements of current image.)~",
    R"~(BeginEachImageChildRQT...EndEach - Loops through child requirements of current image.)~",
    R"~(BeginEachImageAllRQT...EndEach - Loops through all requirements of current image.)~",
    R"~(BeginEachImageEntry...EndEach - Loops through dictionary entries of current image.)~",
    R"~(BeginEachImageCode...EndEach - Loops through code files of current image.)~",
    R"~(BeginEachImageSpec...EndEach - Loops through specification files of current image.)~",
    R"~(BeginEachImageHTML...EndEach - Loops through HTML files of current image.)~",
    R"~(BeginEachImageTest...EndEach - Loops through test files of current image.)~",
    R"~(BeginEachReferencedImage...EndEach - Loops through images that reference selected dictionary entry.)~",
    R"~(ImageFieldLabel"xxx" - Returns text of diagram field label at index xxx where xxx is 1 through 9.)~",
    R"~(ImageFieldValue"xxx" - Returns text of diagram field value at index xxx where xxx is 1 through 9.)~",
    R"~(SetImageFieldLabel"Index;Label" - Set diagram field label at Index to Label.)~",
    R"~(SetImageFieldValue"Index;Value" - Set diagram field value at Index to Value.)~",
};

// BeginEachImage covers all open documents in one loop, where BeginEachDiagram of kSection20 stays
// within the current one. The other four visit only dictionary entries that have the named kind of
// file; the same four kinds have loops in kSection21 that start from an image.
constexpr const char *kSection22[] = {
    R"~(BeginEachImage...EndEach - Loops through all images of all open documents.)~",
    R"~(BeginEachSpecEntry...EndEach - Loops through dictionary entries with specification files.)~",
    R"~(BeginEachCodeEntry...EndEach - Loops through dictionary entries with code files.)~",
    R"~(BeginEachHTMLEntry...EndEach - Loops through dictionary entries with HTML files.)~",
    R"~(BeginEachTestEntry...EndEach - Loops through dictionary entries with test files.)~",
};

// One level below the image, the first loop walks its objects, and the value tags read the object
// reached. The form with XXX keeps to one object type. ObjectEntryName is the name in the
// dictionary and ObjectDisplayName the one displayed, so the two can differ. The requirement loops
// are spelled with Rqt here but with RQT in kSection21.
constexpr const char *kSection23[] = {
    R"~(BeginEachImageObject...EndEach - Loops through objects of current image.)~",
    R"~(BeginEachImageObject"XXX"...EndEach - Loops through objects of type XXX of current image.)~",
    R"~(ObjectEntryName - Returns dictionary entry name of current object.)~",
    R"~(ObjectEntryNamespace - Returns dictionary entry namespace of current object.)~",
    R"~(ObjectDisplayName - Returns displayed name of current object.)~",
    R"~(BeginEachObjectParentRqt...EndEach - Loops through parent requirements of current object.)~",
    R"~(BeginEachObjectChildRqt...EndEach - Loops through child requirements of current object.)~",
    R"~(BeginEachObjectAllRqt...EndEach - Loops through all requirements of current object.)~",
};

// Three kinds of tag share this group. The tags ending in Name return a name, the three with a
// Variable parameter store a list in that variable, and the Current tags make the named item
// current. The last kind changes state although no Set in the name says so.
constexpr const char *kSection24[] = {
    R"~(LoadedEntryName - Returns name of entry loaded in the dictionary window.)~",
    R"~(LoadedRqtName - Returns name of requirement loaded in the requirement window.)~",
    R"~(SelectedObjectName - Returns name of selected diagram object.)~",
    R"~(SelectedEntries"Variable" - Set Variable to list of selected dictionary entries.)~",
    R"~(SelectedRequirements"Variable" - Set Variable to list of selected requirements.)~",
    R"~(SelectedObjects"Variable" - Set Variable to list of selected diagram objects.)~",
    R"~(CurrentDiagram"Name" - Set current diagram to Name.)~",
    R"~(CurrentTable"Name" - Set current table to Name.)~",
    R"~(CurrentObject"Name" - Set current object to Name.)~",
    R"~(CurrentEntry"Name" - Set current dictionary entry to Name.)~",
};

// The first tag builds the graphs and the second walks them, so a script builds before it loops.
// The remaining two read the current graph and belong inside the loop.
constexpr const char *kSection25[] = {
    R"~(BuildInheritanceGraphs - Build the inheritance graphs of the classes.)~",
    R"~(BeginEachInheritanceGraph...EndEach - Loops through inheritance graphs.)~",
    R"~(InheritanceGraphFile - Returns image file name of current inheritance graph.)~",
    R"~(InheritanceGraphTile - Returns title of current inheritance graph.)~",
};

// The name of the procedure is joined straight onto the prefix: a procedure Total is called by
// TagTotal and drives a loop as TagBeginEachTotal. Such a loop goes on while the procedure returns
// TRUE, so the procedure has to return FALSE at some point to end it.
constexpr const char *kSection26[] = {
    R"~(TagXXX - Call user written procedure XXX in file UserTags.dll in the script folder.)~",
    R"~(TagXXX"YYY" - Call user written procedure XXX with parameters YYY in file UserTags.dll in the script folder.)~",
    R"~(TagBeginEachXXX...EndEach - Loop while user written procedure XXX in file UserTags.dll returns TRUE.)~",
    R"~(TagBeginEachXXX"YYY"...EndEach - Loop while user written procedure XXX with parameters YYY in file UserTags.dll returns TRUE.)~",
};

// Headers and footers are listed for code, specification and test files but not for HTML files,
// although kSection22 has a loop for each of the four. The tags return the text, so placing it in
// the output is left to the script.
constexpr const char *kSection27[] = {
    R"~(CodeFileHeader"FileName" - Returns header text for code file FileName.)~",
    R"~(CodeFileFooter"FileName" - Returns footer text for code file FileName.)~",
    R"~(SpecFileHeader"FileName" - Returns header text for specification file FileName.)~",
    R"~(SpecFileFooter"FileName" - Returns footer text for specification file FileName.)~",
    R"~(TestFileHeader"FileName" - Returns header text for test file FileName.)~",
    R"~(TestFileFooter"FileName" - Returns footer text for test file FileName.)~",
};

// RootName ties the tags together: ReadXMLRoot reads a file under that name, and GetXMLStr and
// GetXMLCustomData fetch by the same name, so the read comes first. The XMLNode tags use no root
// but take XML text as their last parameter, for example what SelectedObjectXML or ObjectAtIDXML
// returns.
constexpr const char *kSection28[] = {
    R"~(DocumentXMLRoot"RootName" - Returns XML of current document under root RootName.)~",
    R"~(ReadXMLRoot"RootName;FileName" - Read XML file FileName under root RootName.)~",
    R"~(GetXMLStr"RootName;Identifier" - Returns XML text of Identifier under root RootName.)~",
    R"~(GetXMLCustomData"RootName;Identifier;DataName" - Returns custom data DataName of Identifier under root RootName.)~",
    R"~(SelectedObjectXML - Returns XML of selected diagram object.)~",
    R"~(XMLNodeValue"NodeName;XXX" - Returns value of node NodeName in XML text XXX.)~",
    R"~(XMLNodeAttributeValue"NodeName;AttributeName;XXX" - Returns value of attribute AttributeName of node NodeName in XML text XXX.)~",
    R"~(ObjectAtIDXML"ID" - Returns XML of diagram object with ID.)~",
};

// A new group needs its array above and a row here; without the row its lines are not reached
// through ScriptTagSections. Heading and array are matched by hand, so a swapped row still
// compiles and puts lines under the wrong heading. The dashes are part of the heading text. No
// heading contains a hyphen with a blank on both sides, while every tag line does, which tells the
// two kinds of line apart.
constexpr TagSection kSections[] = {
    {"---------- CONDITIONAL INCLUDES TAGS ----------", kSection0},
    {"---------- LIST  MANIPULATION TAGS ----------", kSection1},
    {"---------- STRING MANIPULATION TAGS ----------", kSection2},
    {"---------- CUSTOM DATA MANIPULATION TAGS ----------", kSection3},
    {"---------- FILE MANAGEMENT ----------", kSection4},
    {"---------- DATA FILE ----------", kSection5},
    {"-------- CHARTS & SCRAPBOOK--------", kSection6},
    {"---------- GENERAL TAGS ----------", kSection7},
    {"---------- SELECTION TAGS ----------", kSection8},
    {"---------- DIALOG TAGS ----------", kSection9},
    {"---------- APPLICATION DIALOG TAGS ----------", kSection10},
    {"---------- VARIABLE AND EXPRESSION TAGS ----------", kSection11},
    {"---------- SCREEN PROTOTYPING TAGS ----------", kSection12},
    {"---------- ARRAY TAGS ----------", kSection13},
    {"---------- DICTIONARY ENTRY TAGS ----------", kSection14},
    {"---------- REQUIREMENT ENTRY TAGS ----------", kSection15},
    {"---------- DICTIONARY REFERENCE TAGS ----------", kSection16},
    {"---------- REQUIREMENT REFERENCE TAGS ----------", kSection17},
    {"---------- REQUIREMENT MATRIX TAGS ----------", kSection18},
    {"---------- ANCHOR TAGS ----------", kSection19},
    {"---------- DIAGRAM AND DOCUMENT LOOPING TAGS ----------", kSection20},
    {"---------- IMAGE AND DOCUMENT DATA TAGS ----------", kSection21},
    {"---------- DOCUMENT INDEPENDENT LOOPING TAGS ----------", kSection22},
    {"---------- DIAGRAM OBJECT TAGS ----------", kSection23},
    {"---------- LOADED AND SELECTED ITEMS ----------", kSection24},
    {"---------- INHERITANCE GRAPH TAGS ----------", kSection25},
    {"---------- USER CREATED TAGS ----------", kSection26},
    {"---------- HEADER AND FOOTER TAGS ----------", kSection27},
    {"---------- XML RELATED TAGS ----------", kSection28},
};

} // namespace

// The view owns nothing: it refers to the constant table, which lives as long as the program, so a
// caller may keep the result and must not free it. The table is in an unnamed namespace and cannot
// be named from other files; this function is the way to it.
std::span<const TagSection> ScriptTagSections()
{
    // The array converts to the span by itself and brings its length along: the 29 rows become 30
    // when one is added, with no count to change.
    return kSections;
}
