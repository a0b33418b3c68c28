#include "platform/MidiOutput.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>

// The ALSA library is loaded when MIDI output is first opened. Loaded or not, a machine without a
// sequencer or without the library gets an output that opens no device and takes every call.
TEST(MidiOutput, TheSoundLibraryLoadsOnFirstUseAndAMissingOneOpensNoDevice)
{
    EXPECT_TRUE(platform::systemMidiError().isEmpty()) << platform::systemMidiError().toStdString();

    const QString missing = QStringLiteral("libqv-no-such-sound-library.so.9");
    const QString error = platform::systemMidiError(missing);
    EXPECT_TRUE(error.contains(QStringLiteral("ALSA"))) << error.toStdString();
    EXPECT_TRUE(error.contains(missing)) << error.toStdString();

    std::unique_ptr<platform::MidiOutput> output = platform::createSystemMidiOutput(missing);
    EXPECT_FALSE(output->open(0));
    output->sendShortMessage(0x00643C90);
    output->close();
    output.reset();

    // The real library: no device beyond the last one ever opens, and a closed output takes notes.
    std::unique_ptr<platform::MidiOutput> system = platform::createSystemMidiOutput();
    EXPECT_FALSE(system->open(1 << 20));
    system->sendShortMessage(0x00643C90);
    system->close();
}
