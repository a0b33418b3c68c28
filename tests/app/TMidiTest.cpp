/*
 * Checks how TMidi packs short messages and in which order it sends them, with a recording output
 * in place of a device. TMidi owns its output, so each such test shares a Sent record with it and
 * reads the results there. InitMIDI opens the output and must come before any note; if opening
 * fails, neither notes nor a close reach the output.
 */
#include "app/core/TMidi.h"
#include "runtime/messages/MsgB.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Sent {
    bool opened = false;
    bool closed = false;
    std::vector<std::uint32_t> messages;
};

class RecordingOutput : public platform::MidiOutput {
public:
    RecordingOutput(std::shared_ptr<Sent> sent, bool deviceThere) : m_sent(std::move(sent)), m_there(deviceThere) {}
    bool open(int device) override
    {
        // Only device 0 can open, so a true result also shows which device TMidi asked for.
        m_sent->opened = m_there && device == 0;
        return m_sent->opened;
    }
    void sendShortMessage(std::uint32_t message) override { m_sent->messages.push_back(message); }
    void close() override { m_sent->closed = true; }

private:
    std::shared_ptr<Sent> m_sent;
    bool m_there;
};

TEST(TMidi, EncodesStatusAndDataBytesLowestFirst)
{
    struct Case {
        int status, data1, data2;
        std::uint32_t packed;
    };
    // The status is the lowest byte, then data1, then data2: 144, 60 and 100 are 0x90, 0x3C and
    // 0x64, giving 0x00643C90. Each value is cut to 8 bits, so 316 (0x13C) becomes 0x3C and -1
    // becomes 0xFF.
    const Case cases[] = {
        {144, 60, 100, 0x00643C90},
        {128, 316, 100, 0x00643C80}, // only the low 8 bits of the note count
        {192, 0, 0, 0x000000C0},
        {0x1FF, -1, 0x180, 0x0080FFFF},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TMidi::MIDIEncodeMessage(c.status, c.data1, c.data2), c.packed) << c.status;
}

TEST(TMidi, OpeningSelectsInstrumentZeroBeforeAnyNote)
{
    auto sent = std::make_shared<Sent>();
    TMidi midi(std::make_unique<RecordingOutput>(sent, true));
    midi.InitMIDI();
    midi.PlayNote(0x141, 316, 90, 0);
    midi.Close();
    EXPECT_TRUE(sent->opened);
    EXPECT_TRUE(sent->closed);
    // InitMIDI sends the first message. PlayNote adds its instrument, 0x141 cut to 0x41, then note
    // on and note off, both with note 0x3C and velocity 0x5A.
    EXPECT_EQ(sent->messages, (std::vector<std::uint32_t>{0x000000C0, 0x00000041C0, 0x005A3C90, 0x005A3C80}));
}

TEST(TMidi, NoteOffFollowsThePauseOfAPlayedNote)
{
    auto sent = std::make_shared<Sent>();
    TMidi midi(std::make_unique<RecordingOutput>(sent, true));
    midi.InitMIDI();
    midi.PlayNote(5, 64, 100, 20);
    ASSERT_EQ(sent->messages.size(), 4u);
    EXPECT_EQ(sent->messages.back(), TMidi::MIDIEncodeMessage(TMidi::kNoteOff, 64, 100));
}

TEST(TMidi, WithoutADeviceNothingIsSentAndNothingFails)
{
    auto sent = std::make_shared<Sent>();
    TMidi midi(std::make_unique<RecordingOutput>(sent, false));
    midi.InitMIDI();
    midi.NoteOn(60, 100);
    midi.PlayNote(1, 60, 100, 0);
    midi.Close();
    EXPECT_TRUE(sent->messages.empty());
    EXPECT_FALSE(sent->closed);
}

TEST(TMidi, SystemOutputWithoutADeviceRefusesToOpenAndStaysQuiet)
{
    // A device number no machine has: the sequencer (or its absence) must say no, and the calls
    // that follow must be harmless.
    std::unique_ptr<platform::MidiOutput> output = platform::createSystemMidiOutput();
    ASSERT_NE(output, nullptr);
    EXPECT_FALSE(output->open(100000));
    output->sendShortMessage(TMidi::MIDIEncodeMessage(TMidi::kNoteOn, 60, 100));
    output->close();
    output->close();

    int boxes = 0;
    const MessageBoxHandler kept = SetMessageBoxHandler([&](const BoxRequest &) {
        ++boxes;
        return BoxAnswer::Ok;
    });
    TMidi midi; // the ALSA sequencer; on a machine without one every call is a no-op
    midi.InitMIDI();
    midi.PlayNote(0, 60, 1, 0);
    midi.Close();
    midi.Close();
    // The handler refers to a local counter, so the former one is put back before the test ends.
    SetMessageBoxHandler(kept);
    EXPECT_EQ(boxes, 0) << "no device is no message";
}

} // namespace
