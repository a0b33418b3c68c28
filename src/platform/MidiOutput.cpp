#include "platform/MidiOutput.h"

#include <alsa/asoundlib.h>

#include <cstring>
#include <string>
#include <vector>

namespace platform {
namespace {

// The library prints its own complaints (no sequencer device, for one) to standard error; a missing
// MIDI device is normal and is answered by open() returning false.
void quietAlsaErrors(const char *, int, const char *, int, const char *, ...) {}

struct Destination {
    int client;
    int port;
    bool through;
};

std::vector<Destination> listDestinations(snd_seq_t *seq)
{
    std::vector<Destination> found;
    snd_seq_client_info_t *clientInfo;
    snd_seq_port_info_t *portInfo;
    snd_seq_client_info_alloca(&clientInfo);
    snd_seq_port_info_alloca(&portInfo);
    const int self = snd_seq_client_id(seq);
    snd_seq_client_info_set_client(clientInfo, -1);
    while (snd_seq_query_next_client(seq, clientInfo) >= 0) {
        const int client = snd_seq_client_info_get_client(clientInfo);
        if (client == self || client == SND_SEQ_CLIENT_SYSTEM)
            continue;
        const char *name = snd_seq_client_info_get_name(clientInfo);
        const bool through = name && std::strstr(name, "Midi Through") != nullptr;
        snd_seq_port_info_set_client(portInfo, client);
        snd_seq_port_info_set_port(portInfo, -1);
        while (snd_seq_query_next_port(seq, portInfo) >= 0) {
            const unsigned caps = snd_seq_port_info_get_capability(portInfo);
            const unsigned wanted = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
            if ((caps & wanted) != wanted || (caps & SND_SEQ_PORT_CAP_NO_EXPORT))
                continue;
            found.push_back({client, snd_seq_port_info_get_port(portInfo), through});
        }
    }
    std::vector<Destination> ordered;
    for (const Destination &d : found)
        if (!d.through)
            ordered.push_back(d);
    for (const Destination &d : found)
        if (d.through)
            ordered.push_back(d);
    return ordered;
}

class AlsaMidiOutput final : public MidiOutput {
public:
    ~AlsaMidiOutput() override { close(); }

    bool open(int device) override
    {
        close();
        snd_lib_error_set_handler(quietAlsaErrors);
        // Opening fails quickly when the machine has no sequencer (no /dev/snd/seq).
        if (snd_seq_open(&m_seq, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0) {
            m_seq = nullptr;
            return false;
        }
        snd_seq_set_client_name(m_seq, "Quorvane");
        m_port = snd_seq_create_simple_port(m_seq, "Quorvane MIDI out",
                                            SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                            SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
        const std::vector<Destination> destinations = listDestinations(m_seq);
        if (m_port < 0 || device < 0 || device >= int(destinations.size())
            || snd_seq_connect_to(m_seq, m_port, destinations[device].client, destinations[device].port) < 0) {
            close();
            return false;
        }
        return true;
    }

    void sendShortMessage(std::uint32_t message) override
    {
        if (!m_seq)
            return;
        const unsigned status = message & 0xFF;
        const unsigned data1 = (message >> 8) & 0xFF;
        const unsigned data2 = (message >> 16) & 0xFF;
        const unsigned char channel = status & 0x0F;
        snd_seq_event_t ev;
        snd_seq_ev_clear(&ev);
        switch (status & 0xF0) {
        case 0x90:
            snd_seq_ev_set_noteon(&ev, channel, data1 & 0x7F, data2 & 0x7F);
            break;
        case 0x80:
            snd_seq_ev_set_noteoff(&ev, channel, data1 & 0x7F, data2 & 0x7F);
            break;
        case 0xC0:
            snd_seq_ev_set_pgmchange(&ev, channel, data1 & 0x7F);
            break;
        default:
            return; // nothing else is ever sent
        }
        snd_seq_ev_set_source(&ev, m_port);
        snd_seq_ev_set_subs(&ev);
        snd_seq_ev_set_direct(&ev);
        snd_seq_event_output_direct(m_seq, &ev);
    }

    void close() override
    {
        if (m_seq)
            snd_seq_close(m_seq);
        m_seq = nullptr;
        m_port = -1;
    }

private:
    snd_seq_t *m_seq = nullptr;
    int m_port = -1;
};

} // namespace

std::unique_ptr<MidiOutput> createSystemMidiOutput()
{
    return std::make_unique<AlsaMidiOutput>();
}

} // namespace platform
