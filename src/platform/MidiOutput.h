#pragma once

#include <QString>

#include <cstdint>
#include <memory>

// MIDI output. A short message is the packed form of one channel message: bits 0-7 the status byte,
// bits 8-15 the first data byte, bits 16-23 the second data byte, bits 24-31 zero.
namespace platform {

class MidiOutput {
public:
    virtual ~MidiOutput() = default;
    // Opens output device `device` (0 is the first). False when there is no such device; the other
    // calls then do nothing.
    virtual bool open(int device) = 0;
    virtual void sendShortMessage(std::uint32_t message) = 0;
    virtual void close() = 0;
};

// The system's MIDI output: the ALSA sequencer. Device n is the n-th port that accepts events from
// other clients, with the kernel's "Midi Through" ports counted last so that a synthesizer or a
// real instrument is preferred when there is one.
// The ALSA library is loaded when an output is first opened; without it no device opens.
std::unique_ptr<MidiOutput> createSystemMidiOutput();
// The same through the ALSA library in `alsaLibraryFile` (a file name or a SONAME).
std::unique_ptr<MidiOutput> createSystemMidiOutput(const QString &alsaLibraryFile);
// Empty when the ALSA library loads and has every function MIDI output calls; else why not. Loads it.
QString systemMidiError();
QString systemMidiError(const QString &alsaLibraryFile);

} // namespace platform
