/*
 * Gives a test one call that runs a script through a new ScriptInterpreter and returns the outcome
 * as plain values. SetUp changes state shared by the whole process: the application options, the
 * default locale, the message globals and the message box handler. TearDown puts the handler and
 * the locale back but leaves the options as they are. A derived fixture that overrides either
 * method must call the base version too.
 */
#pragma once

#include "app/core/AppGlobals.h"
#include "app/options/AppOptions.h"
#include "runtime/messages/MsgB.h"
#include "scripting/ScriptInterpreter.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace scriptrun {

struct RunResult {
    std::string output;
    MessageNumber error = 0;
    std::string message; // the custom text when error is 30000
    std::vector<BoxRequest> boxes;
};

// Runs scripts headless: options set to known values, the clock pinned to 31 December 2014 08:32,
// a United States locale, and every message box recorded (questions answered yes).
class ScriptRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateAppOptions();
        AppOptions->ReportName = "Quarterly";
        AppOptions->HTMLUserName = "";
        AppOptions->Name = "Ann Lee";
        AppOptions->HTMLOrganization = "Works";
        AppOptions->TagTrace = false;
        savedLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ResetMessageGlobals();
        // The handler captures this fixture, so it must be taken out again before the fixture is
        // destroyed.
        previousBoxes = SetMessageBoxHandler([this](const BoxRequest &request) {
            boxes.push_back(request);
            return BoxAnswer::Yes;
        });
    }
    void TearDown() override
    {
        SetMessageBoxHandler(previousBoxes);
        ResetMessageGlobals();
        QLocale::setDefault(savedLocale);
    }

    RunResult run(const std::string &script, const std::function<void(ScriptInterpreter &)> &setup = {})
    {
        boxes.clear();
        ScriptInterpreter interpreter;
        interpreter.InitStructures(nullptr);
        interpreter.fClock = [] { return QDateTime(QDate(2014, 12, 31), QTime(8, 32, 5)); };
        // The hook runs before the script is set, so selections made in it are in force from the
        // first tag.
        if (setup)
            setup(interpreter);
        interpreter.SetScript(script);
        interpreter.ProcessScript();
        RunResult result;
        result.output = interpreter.Output();
        result.error = LastError;
        result.message = LastError == kCustomMessage ? CustomMessage : std::string();
        result.boxes = boxes;
        // LastError is global; it is copied into the result above and zeroed here so that the next
        // run in the same test starts without it.
        LastError = 0;
        interpreter.EndRun();
        return result;
    }

    // The value an expression gives, run through the GETVARIABLE tag.
    std::string value(const std::string &expression, bool realMath = false)
    {
        const RunResult result = run(std::string(realMath ? "%%RealMath" : "") + "%%GV\"" + expression + "\"");
        EXPECT_EQ(result.error, 0) << expression << ": " << result.message;
        return result.output;
    }

    std::vector<BoxRequest> boxes;
    MessageBoxHandler previousBoxes;
    QLocale savedLocale;
};

} // namespace scriptrun
