/*
 * Packs note and instrument calls into short MIDI messages that pass through send, which drops
 * them until InitMIDI has opened the device and again after Close. PlayNote waits in a nested
 * event loop, so the object can be destroyed before the wait ends; the shared m_alive flag,
 * cleared by the destructor, tells it so.
 */
#include "app/core/TMidi.h"

#include <QEventLoop>
#include <QTimer>

TMidi::TMidi(std::unique_ptr<platform::MidiOutput> output)
    : mo(std::move(output)), m_alive(std::make_shared<bool>(true))
{}

TMidi::~TMidi()
{
    *m_alive = false;
    Close();
}

std::uint32_t TMidi::MIDIEncodeMessage(int status, int data1, int data2)
{
    // The status goes in the lowest byte: 0x90, 60, 127 gives 0x7F3C90.
    return std::uint32_t(status & 0xFF) | (std::uint32_t(data1 & 0xFF) << 8) | (std::uint32_t(data2 & 0xFF) << 16);
}

void TMidi::InitMIDI()
{
    if (mo)
        m_open = mo->open(0);
    SetInstrument(0);
}

void TMidi::send(int status, int data1, int data2)
{
    if (mo && m_open)
        mo->sendShortMessage(MIDIEncodeMessage(status, data1, data2));
}

void TMidi::NoteOn(int note, std::uint8_t intensity)
{
    send(kNoteOn, note, intensity);
}

void TMidi::NoteOff(int note, std::uint8_t intensity)
{
    send(kNoteOff, note, intensity);
}

void TMidi::SetInstrument(int instrument)
{
    send(kProgramChange, instrument, 0);
}

void TMidi::Close()
{
    if (mo && m_open)
        mo->close();
    m_open = false;
}

void TMidi::PlayNote(int instrument, int note, std::uint8_t intensity, int durationMs)
{
    SetInstrument(instrument);
    NoteOn(note, intensity);
    // At zero or less the note off follows at once.
    if (durationMs > 0) {
        // Browse mode may end while the note sounds; then this object is gone and must not be touched.
        const std::shared_ptr<bool> alive = m_alive;
        QEventLoop pause;
        QTimer::singleShot(durationMs, &pause, &QEventLoop::quit);
        pause.exec();
        if (!*alive)
            return;
    }
    NoteOff(note, intensity);
}
