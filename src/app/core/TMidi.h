#pragma once

#include "platform/MidiOutput.h"

#include <cstdint>
#include <memory>

// Plays notes for a running screen prototype: MIDI channel messages to the first MIDI output device,
// all on channel 1. When there is no device every call does nothing, without a message.
class TMidi {
public:
    static constexpr std::uint8_t kNoteOn = 0x90;
    static constexpr std::uint8_t kNoteOff = 0x80;
    static constexpr std::uint8_t kProgramChange = 0xC0;
    static constexpr int kNoteDurationMs = 500;

    explicit TMidi(std::unique_ptr<platform::MidiOutput> output = platform::createSystemMidiOutput());
    ~TMidi();
    TMidi(const TMidi &) = delete;
    TMidi &operator=(const TMidi &) = delete;

    // The packed short message: status, first and second data byte, each taken as its low 8 bits.
    static std::uint32_t MIDIEncodeMessage(int status, int data1, int data2);

    // Opens output device 0 and selects instrument 0.
    void InitMIDI();
    void NoteOn(int note, std::uint8_t intensity);
    void NoteOff(int note, std::uint8_t intensity);
    void SetInstrument(int instrument);
    void Close();

    // One note as a script plays it: instrument, note on, a pause, note off. The pause keeps the
    // windows responsive (events are handled while it lasts); the caller continues after the note
    // off, so notes played one after another sound one after another.
    void PlayNote(int instrument, int note, std::uint8_t intensity, int durationMs = kNoteDurationMs);

private:
    void send(int status, int data1, int data2);

    std::unique_ptr<platform::MidiOutput> mo;
    bool m_open = false;
    std::shared_ptr<bool> m_alive;
};
