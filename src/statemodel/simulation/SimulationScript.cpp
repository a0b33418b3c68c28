/*
 * Writes the text of the script that runs a simulation, from the collected variables and methods
 * and the simulation settings. BuildSimulationScriptText hands the input to a ScriptWriter, which
 * first writes named blocks and the methods' scripts, then the main part that calls them by name.
 * Most blocks are written out variable by variable, with the code chosen by each variable's kind,
 * so the names of time arrays and lists must agree between the blocks that define, fill and store
 * them. An empty method script or an absent helper file ends the build with an error number and no
 * script.
 */
#include "statemodel/simulation/SimulationScript.h"

#include <charconv>
#include <set>

namespace {

constexpr char kLineEnd = '\r';
constexpr MessageNumber kScriptEmpty = 2848;
constexpr MessageNumber kHelperMissing = 2849;

// Good for one build() only: text grows from empty and is moved out at the end. The input is held
// by reference and must outlive the writer.
class ScriptWriter {
public:
    explicit ScriptWriter(const SimulationScriptInput &input) : in(input) {}

    SimulationScriptResult build()
    {
        result.incrementCount = ClampSimulationIncrementCount(in.settings.fSimIncrementCount);
        // One point more than the increments, because the starting values are saved too: 10
        // increments give 11 points. Set before any block is written, since the blocks and
        // timeArrays() use points and outputPath.
        points = std::to_string(result.incrementCount + 1);
        // A name from the settings is stored text; the script names the file in its own text, which
        // the interpreter reads back as the very file.
        outputPath = scriptTextOf(in.settings.fSimOutputFile);

        line("%%COMMENT\"Simulation Script Generated from Quorvane on " + in.date + " " + in.time + "\"");
        line("%%COMMENT\"Created by " + in.user + " at " + in.organization + " from causal loop diagram '"
             + in.documentName + "'\"");
        blank();
        line("%%NoBrowserImagesText");
        line("%%NoOutput");
        line("%%RealMath");
        if (in.debug)
            line("%%Debug");
        blank();
        block("InitializeVariables", [this] { initializeVariables(); });
        blank(2);
        block("SaveTimeArray", [this] { saveTimeArray(); });
        blank(2);
        block("ReadOutputFile", [this] { readOutputFile(); });
        blank(2);
        block("StoreTimeArray", [this] { storeTimeArray(); });
        blank(2);
        block("StoreToModel", [this] { storeToModel(); });
        blank(2);
        block("StoreToDataFile", [this] { storeToDataFile(); });
        // helper() has already put the error into result through stop(), so returning result is
        // enough, here and at the two later calls.
        if (!helper(in.settings.fSimInitializationScript))
            return result;

        blank();
        line("%%COMMENT\"Define Methods...\"");
        for (const SimulationMethod &method : in.methods) {
            if (method.script.empty())
                return stop(kScriptEmpty, method.name);
            blank();
            line("%%CustomDataSet\"" + method.name + "\"");
            line(method.script);
            line("%%CustomDataEnd\"" + method.name + "\"");
            blank();
        }

        blank();
        const std::string count = std::to_string(result.incrementCount);
        const SimulationSettings &s = in.settings;
        line("%%COMMENT\"Start Time: " + s.fSimStartTime + " Time Increment: " + s.fSimTimeIncrement
             + " Increment Count: " + count + "\"");
        // The script's IncrementCount holds the points, not the count shown in the comment line
        // above it. With 10 increments it is 11: index 1 takes the starting values and the loop
        // runs from 2 to 11, which is ten passes.
        line("%%SV\"IncrementCount = " + points + "\"");
        line("%%SV\"StartTime = " + s.fSimStartTime + "\"");
        line("%%SV\"TimeIncrement = " + s.fSimTimeIncrement + "\"");
        line("%%SV\"TimeUnit = '" + s.fSimTimeUnit + "'\"");
        // Must come before the first SaveTimeArray, which copies the variables' current values
        // into index 1.
        line("%%CustomDataProcess\"InitializeVariables\"");
        blank();
        line("%%COMMENT\"Define Time Arrays\"");
        timeArrays();
        line("%%SV\"IncrementIndex = 1\"");
        line("%%CustomDataProcess\"SaveTimeArray\"");
        blank();
        line("%%COMMENT\"Time Iteration Routine\"");
        line("%%SV\"IncrementIndex = 2\"");
        line("%%BeginEachWhile\"IncrementIndex <= IncrementCount\"");
        if (in.debug)
            line("%%Debug");
        // Written inside the loop and ahead of the method calls, so the iteration helper runs in
        // each pass before the methods do.
        if (!helper(s.fSimIterationScript))
            return result;
        methodCalls();
        line("%%CustomDataProcess\"SaveTimeArray\"");
        line("%%SV\"IncrementIndex = IncrementIndex + 1\"");
        line("%%EndEach");
        blank();
        // The order matters. ReadOutputFile sets the RunCount that StoreTimeArray puts into its
        // names, and StoreTimeArray writes the output file. StoreToDataFile comes after both
        // because it sets RunCount anew for each of its own files.
        line("%%CustomDataProcess\"ReadOutputFile\"");
        line("%%CustomDataProcess\"StoreTimeArray\"");
        line("%%CustomDataProcess\"StoreToModel\"");
        line("%%CustomDataProcess\"StoreToDataFile\"");
        if (!helper(s.fSimCompletionScript))
            return result;
        // Moved only once every helper and method has been accepted, so a failed build never
        // returns a partial script.
        result.script = std::move(text);
        return result;
    }

private:
    void line(const std::string &content)
    {
        text += content;
        text += kLineEnd;
    }
    void blank(int count = 1) { text.append(std::size_t(count), kLineEnd); }

    // The body writes through line() into the same text, which is what places its lines between
    // the two markers.
    template <class Body>
    void block(const std::string &name, Body body)
    {
        line("%%CustomDataSet\"" + name + "\"");
        body();
        line("%%CustomDataEnd\"" + name + "\"");
    }

    // Records the error in the member result as well as returning it, so helper() can drop the
    // return value and let build() return result.
    SimulationScriptResult stop(MessageNumber number, const std::string &name)
    {
        result.error = number;
        result.errorName = name;
        result.script.clear();
        return result;
    }

    // A chosen helper script: its line when it is in the folder, else the build stops.
    bool helper(const std::string &name)
    {
        // Nothing chosen is no error: with helpers switched off, no name, or the kCreateNewFile
        // choice, no line is written and the build goes on.
        if (!in.settings.fSimHelperScripts || name.empty() || name == kCreateNewFile)
            return true;
        // Without a helperExists callback a chosen helper counts as missing.
        if (in.helperExists && in.helperExists(name)) {
            line("%%ProcessFile\"" + name + "\"");
            return true;
        }
        stop(kHelperMissing, name);
        return false;
    }

    static bool saved(const SimulationVariable &v) { return v.inOutput == "1"; }

    // Variables read from the model get their value written into the script; the others are
    // fetched from data files afterwards, one group per file.
    void initializeVariables()
    {
        for (const SimulationVariable &v : in.variables) {
            if (v.readData != "model")
                continue;
            const std::string kind = v.kind();
            if (kind == "array") {
                line("%%DataBlock\"" + v.value + "\"");
                // Field 2 of the type is the array's size: "array#kg#12" for Stock gives
                // "Stock;12;?".
                line("%%ArrayDefine\"" + v.name + ";" + v.typeField(2) + ";?\"");
                line("%%ArraySet\"" + v.name + ";DATABLOCK\"");
            } else if (kind == "list") {
                line("%%DataBlock\"" + v.value + "\"");
                line("%%ListCreate\"" + v.name + "\"");
                line("%%ListSet\"" + v.name + ";DATABLOCK\"");
            } else if (kind == "string") {
                line("%%SV\"" + v.name + " = '" + v.value + "'\"");
            } else {
                line("%%SV\"" + v.name + " = " + v.value + "\"");
            }
        }
        std::set<std::string> done;
        for (const SimulationVariable &first : in.variables) {
            // Each file is read once, at the first variable that names it, and all its variables
            // follow that read. If A and C read file x and B reads y, the order is read x, get A,
            // get C, read y, get B.
            if (first.readData == "model" || !done.insert(first.readData).second)
                continue;
            line("%%DataFileRead\"" + first.readData + "\"");
            for (const SimulationVariable &v : in.variables)
                if (v.readData == first.readData)
                    line("%%DataFileGet\"" + v.name + ";VariableUnits\"");
        }
    }

    // Prepares room for each saved variable at every point. An array of size 12 with 11 points
    // gets the dimensions "12,11", a list gets eleven numbered lists, TimeList1 to TimeList11
    // after its name, and other kinds get an array of 11.
    void timeArrays()
    {
        for (const SimulationVariable &v : in.variables) {
            if (!saved(v))
                continue;
            const std::string kind = v.kind();
            if (kind == "array") {
                line("%%ArrayDefine\"" + v.name + "TimeArray;" + v.typeField(2) + "," + points + ";?\"");
            } else if (kind == "list") {
                line("%%SV\"" + v.name + "TimeListMax = 0\"");
                for (int j = 1; j <= result.incrementCount + 1; ++j)
                    line("%%ListCreate\"" + v.name + "TimeList" + std::to_string(j) + "\"");
            } else {
                line("%%ArrayDefine\"" + v.name + "TimeArray;" + points + ";?\"");
            }
        }
    }

    // One block serves the start and every pass, because IncrementIndex is read when the script
    // runs, not when it is written.
    void saveTimeArray()
    {
        for (const SimulationVariable &v : in.variables) {
            if (!saved(v))
                continue;
            const std::string kind = v.kind();
            if (kind == "array") {
                line("%%COMMENT\"Save Array Values To Time Arrays\"");
                line("%%BeginEachArray\"" + v.name + ";FromDimension\"");
                // Time is the last dimension, as in timeArrays(): element 3 at index 2 goes to
                // "3,2".
                line("%%SV\"ToDimension = FromDimension + ',' + IncrementIndex\"");
                line("%%SV\"Value = %%ArrayGet[" + v.name + ";FromDimension]\"");
                line("%%ArraySet\"" + v.name + "TimeArray;ToDimension;Value\"");
                line("%%EndEach");
            } else if (kind == "list") {
                line("%%COMMENT\"Save List Values To Time List\"");
                line("%%SV\"ListName = '" + v.name + "TimeList' + IncrementIndex\"");
                line("%%ListCopy\"" + v.name + ";ListName\"");
            } else {
                line("%%ArraySet\"" + v.name + "TimeArray;IncrementIndex;" + v.name + "\"");
            }
        }
    }

    // The file `storedName` of the simulation folder as the script's text names it.
    std::string scriptTextOf(const std::string &storedName) const
    {
        return (in.folder / platform::FilePath::fromRecorded(storedName)).inMessage();
    }

    // Shared by the output file and the variables' data files. An existing file is read and its
    // RunCount raised, so 3 becomes 4; without a file the data is cleared and counting starts at
    // 1. Both ways leave the script variable RunCount set, which storingLines() relies on.
    void runCountLines(const std::string &path)
    {
        line("%%SV\"OutputFileName = '" + path + "'\"");
        line("%%SV\"OutputFileFound = %%FileExists[OutputFileName]\"");
        line("%%BeginEachIf\"OutputFileFound = 1\"");
        line("%%DataFileRead\"" + path + "\"");
        line("%%DataFileGet\"RunCount;Units\"");
        line("%%SV\"RunCount = RunCount + 1\"");
        line("%%EndEach");
        line("%%BeginEachIf\"OutputFileFound = 0\"");
        line("%%DataFileClear");
        line("%%SV\"RunCount = 1\"");
        line("%%EndEach");
        line("%%DataFileAdd\"RunCount;Units\"");
    }

    // Only adds the run's time settings to the data; the file itself is written at the end of
    // StoreTimeArray.
    void readOutputFile()
    {
        runCountLines(outputPath);
        line("%%DataFileAdd\"StartTime;TimeUnit\"");
        line("%%DataFileAdd\"TimeIncrement;TimeUnit\"");
        line("%%DataFileAdd\"TimeUnit\"");
        line("%%DataFileAdd\"IncrementCount;''\"");
    }

    // The name is put together when the script runs, so each run stores under its own: Stock in
    // run 3 becomes "Run3_Stock".
    void storingLines(const SimulationVariable &v, const std::string &source)
    {
        line("%%SV\"DataFileVariableName = 'Run' + RunCount + '_" + v.name + "'\"");
        line("%%DataFileAddAsName\"" + source + ";'" + v.units() + "';DataFileVariableName\"");
    }

    void storeTimeArray()
    {
        for (const SimulationVariable &v : in.variables) {
            if (!saved(v))
                continue;
            const std::string kind = v.kind();
            const std::string &n = v.name;
            if (kind == "array") {
                line("%%COMMENT\"Save Time Array to Data File\"");
            } else if (kind == "list") {
                // Lists may change length during a run, so their numbered copies are first
                // gathered into one array as tall as the longest. Sizes 2, 5 and 3 over three
                // points give MaxListSize 5 and the dimensions "5,3". Afterwards the list has a
                // TimeArray like the other kinds, and the storing lines below fit them all.
                line("%%COMMENT\"Find Biggest List Size Across All Increments\"");
                line("%%SV\"MaxListSize = 0\"");
                line("%%SV\"Index = 1\"");
                line("%%BeginEachWhile\"Index <= IncrementCount\"");
                line("%%SV\"ListName = '" + n + "TimeList' + Index\"");
                line("%%SV\"ListSize = %%ListCount[ListName]\"");
                line("%%BeginEachIf\"MaxListSize <= ListSize\"");
                line("%%SV\"MaxListSize = ListSize\"");
                line("%%EndEach");
                line("%%SV\"Index = Index + 1\"");
                line("%%EndEach");
                line("%%COMMENT\"Create a Time Array to Hold Contents of Time Lists\"");
                line("%%SV\"Dimension = MaxListSize + ',' + IncrementCount\"");
                line("%%ArrayDefine\"" + n + "TimeArray;Dimension;?\"");
                line("%%SV\"Index = 1\"");
                line("%%BeginEachWhile\"Index <= IncrementCount\"");
                line("%%SV\"ListName = '" + n + "TimeList' + Index\"");
                line("%%SV\"ListSize = %%ListCount[ListName]\"");
                line("%%SV\"ListIndex = 1\"");
                line("%%BeginEachWhile\"ListIndex <= ListSize\"");
                line("%%SV\"ListValue = %%ListGet[ListName;ListIndex]\"");
                line("%%SV\"Dimension = ListIndex + ',' + Index\"");
                line("%%ArraySet\"" + n + "TimeArray;Dimension;ListValue\"");
                line("%%SV\"ListIndex = ListIndex + 1\"");
                line("%%EndEach");
                line("%%SV\"Index = Index + 1\"");
                line("%%EndEach");
                line("%%COMMENT\"Save Time Array to Data File\"");
            }
            storingLines(v, n + "TimeArray");
        }
        line("%%DataFileWrite\"" + outputPath + "\"");
    }

    // Puts final values back into the dictionary section that CollectSimulationModel reads initial
    // values from, so a later simulation starts where this one ended. For arrays and lists the
    // size goes into Constrain1 as well, the field that supplies index 2 of the type.
    void storeToModel()
    {
        line("%%SetSelection\"UseDD\"");
        for (const SimulationVariable &v : in.variables) {
            if (v.writeData != "model")
                continue;
            const std::string kind = v.kind();
            line("%%CurrentEntry\"'" + v.name + "'\"");
            if (kind == "array")
                line("%%SV\"Value = %%ArrayGet[" + v.name + ";DATABLOCK]\"");
            else if (kind == "list")
                line("%%SV\"Value = %%ListGet[" + v.name + ";DATABLOCK]\"");
            else
                line("%%SV\"Value = " + v.name + "\"");
            line("%%SetEntryDefinitionSection\"DataTypeCode;Value\"");
            if (kind == "array")
                line("%%SV\"Dimension = %%ArrayGetDimension[" + v.name + "]\"");
            else if (kind == "list")
                line("%%SV\"Dimension = %%ListCount[" + v.name + "]\"");
            if (kind == "array" || kind == "list")
                line("%%SetEntryDetailField\"GeneralDetails;Constrain1;Dimension\"");
        }
    }

    // Stores final values, not time arrays, and does so whether or not a variable is saved in the
    // output. Each target file is handled once, as a complete round of run count, all its
    // variables and the write.
    void storeToDataFile()
    {
        std::set<std::string> done;
        for (const SimulationVariable &first : in.variables) {
            const std::string &target = first.writeData;
            if (target == "datanosave" || target == "model" || !done.insert(target).second)
                continue;
            const std::string path = scriptTextOf(target);
            runCountLines(path);
            for (const SimulationVariable &v : in.variables)
                if (v.writeData == target)
                    storingLines(v, v.name);
            line("%%DataFileWrite\"" + path + "\"");
        }
    }

    // Methods with sequences 2, 0, 1, 2 run as 1, then both 2s in the order they were collected,
    // then 0.
    void methodCalls()
    {
        // Sequences 1 upwards in order, then the methods without a sequence; walk order within each.
        for (int sequence = 1; sequence <= 255; ++sequence)
            for (const SimulationMethod &method : in.methods)
                if (method.sequence == sequence)
                    line("%%CustomDataProcess\"" + method.name + "\"");
        for (const SimulationMethod &method : in.methods)
            if (method.sequence <= 0 || method.sequence > 255)
                line("%%CustomDataProcess\"" + method.name + "\"");
    }

    const SimulationScriptInput &in;
    SimulationScriptResult result;
    std::string text;
    std::string points;
    std::string outputPath;
};

} // namespace

int ClampSimulationIncrementCount(const std::string &field)
{
    // Only spaces are trimmed. Empty text, "abc" and "12x" all count as 0 and so end up as 2, the
    // lower bound.
    std::string digits = field;
    while (!digits.empty() && digits.front() == ' ')
        digits.erase(digits.begin());
    while (!digits.empty() && digits.back() == ' ')
        digits.pop_back();
    long long value = 0;
    const char *end = digits.data() + digits.size();
    const auto [last, error] = std::from_chars(digits.data(), end, value);
    // A number too large even for long long still goes to the bound on its own side: the upper
    // one, or 2 when it starts with a minus.
    if (error == std::errc::result_out_of_range)
        value = digits.front() == '-' ? 0 : kMostSimulationIncrements;
    else if (error != std::errc() || last != end)
        value = 0;
    // Counted in full before the bounds apply: 70000 is too many, not 4464.
    if (value < 2)
        return 2;
    if (value > kMostSimulationIncrements)
        return kMostSimulationIncrements;
    return int(value);
}

SimulationScriptResult BuildSimulationScriptText(const SimulationScriptInput &input)
{
    return ScriptWriter(input).build();
}
