/*
 * Plays short MIDI messages through the ALSA sequencer, whose library is loaded at run time.
 * open() takes the function table for its library file from a process-wide cache, opens a
 * sequencer client, creates one port and connects it to the destination chosen by index;
 * sendShortMessage() then turns packed messages into events that leave by that port. The sequencer
 * handle ties these together: while it is null, sending does nothing, and close() makes it null
 * again. The error queries use the same cache, so they may load the library themselves, and an
 * output opened later with the same file name gets the same result.
 */
#include "platform/MidiOutput.h"

#include <QLibrary>
#include <QStringList>

#include <alsa/asoundlib.h>

#include <cstddef>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace platform {
namespace {

// The ALSA library is loaded when MIDI output is first opened: a start that plays no note neither
// loads nor relocates it. Its functions are called through this table, each typed as ALSA declares it.
#define QV_ALSA_FUNCTIONS(F)                                                                                           \
    F(snd_lib_error_set_handler)                                                                                       \
    F(snd_seq_open)                                                                                                    \
    F(snd_seq_close)                                                                                                   \
    F(snd_seq_set_client_name)                                                                                         \
    F(snd_seq_create_simple_port)                                                                                      \
    F(snd_seq_connect_to)                                                                                              \
    F(snd_seq_event_output_direct)                                                                                     \
    F(snd_seq_client_id)                                                                                               \
    F(snd_seq_client_info_sizeof)                                                                                      \
    F(snd_seq_client_info_set_client)                                                                                  \
    F(snd_seq_client_info_get_client)                                                                                  \
    F(snd_seq_client_info_get_name)                                                                                    \
    F(snd_seq_query_next_client)                                                                                       \
    F(snd_seq_port_info_sizeof)                                                                                        \
    F(snd_seq_port_info_set_client)                                                                                    \
    F(snd_seq_port_info_set_port)                                                                                      \
    F(snd_seq_port_info_get_port)                                                                                      \
    F(snd_seq_port_info_get_capability)                                                                                \
    F(snd_seq_query_next_port)

// decltype takes only the declared type of each function, so the program needs no link to the
// library. The pointers may be called only while error is empty; after a failure some or all of
// them are null.
struct AlsaLibrary {
#define QV_ALSA_POINTER(name) decltype(&::name) name = nullptr;
    QV_ALSA_FUNCTIONS(QV_ALSA_POINTER)
#undef QV_ALSA_POINTER
    QString error; // empty once every function was found
};

// Each library file is tried once and kept for the life of the process, as a linked library would be.
const AlsaLibrary &alsaLibrary(const QString &fileName)
{
    // A std::map never moves its elements, so the references returned here, and the pointer an
    // output keeps, stay valid when another file name is added.
    static std::map<QString, AlsaLibrary> loadedLibraries;
    auto found = loadedLibraries.find(fileName);
    if (found != loadedLibraries.end())
        return found->second;
    // The entry exists before the load is tried, so a failure is remembered too: the next call
    // with this name returns the same error without a new attempt.
    AlsaLibrary &loaded = loadedLibraries[fileName];
    auto *file = new QLibrary(fileName);
    file->setLoadHints(QLibrary::PreventUnloadHint);
    if (!file->load()) {
        loaded.error = QStringLiteral("The ALSA sound library could not be loaded (%1).").arg(file->errorString());
        delete file;
        return loaded;
    }
    // The list is never destroyed, so nothing unloads the library at exit.
    static auto *kept = new std::vector<QLibrary *>;
    kept->push_back(file);
    QStringList missing;
// The lookup goes on after a missing function, so the error can name all of them at once.
#define QV_ALSA_RESOLVE(name)                                                                                          \
    loaded.name = reinterpret_cast<decltype(loaded.name)>(file->resolve(#name));                                       \
    if (!loaded.name)                                                                                                  \
        missing << QStringLiteral(#name);
    QV_ALSA_FUNCTIONS(QV_ALSA_RESOLVE)
#undef QV_ALSA_RESOLVE
    if (!missing.isEmpty())
        loaded.error =
            QStringLiteral("The ALSA sound library %1 lacks %2.").arg(fileName, missing.join(QStringLiteral(", ")));
    return loaded;
}

// The library prints its own complaints (no sequencer device, for one) to standard error; a missing
// MIDI device is normal and is answered by open() returning false.
void quietAlsaErrors(const char *, int, const char *, int, const char *, ...) {}

struct Destination {
    int client;
    int port;
    bool through;
};

// A destination's position in the result is the device number that open() takes. If the query
// finds 14:0 (Midi Through), 128:0 and 128:1, the result is 128:0, 128:1, 14:0, and device 0 is
// 128:0. The numbers can shift as clients come and go.
std::vector<Destination> listDestinations(const AlsaLibrary &alsa, snd_seq_t *seq)
{
    std::vector<Destination> found;
    // The information records are opaque: their size is the library's to tell.
    std::vector<std::max_align_t> clientInfoSpace(alsa.snd_seq_client_info_sizeof() / sizeof(std::max_align_t) + 1);
    // Counted in max_align_t units so that the record is aligned for any type; the extra unit
    // covers the remainder. With 16-byte units, a 100-byte record gets 100 / 16 + 1 = 7 units, 112
    // bytes.
    std::vector<std::max_align_t> portInfoSpace(alsa.snd_seq_port_info_sizeof() / sizeof(std::max_align_t) + 1);
    auto *clientInfo = reinterpret_cast<snd_seq_client_info_t *>(clientInfoSpace.data());
    auto *portInfo = reinterpret_cast<snd_seq_port_info_t *>(portInfoSpace.data());
    const int self = alsa.snd_seq_client_id(seq);
    // The query looks for the next client above the number in the record and writes its find back
    // there, so -1 starts at the lowest one and the loop advances by itself.
    alsa.snd_seq_client_info_set_client(clientInfo, -1);
    while (alsa.snd_seq_query_next_client(seq, clientInfo) >= 0) {
        const int client = alsa.snd_seq_client_info_get_client(clientInfo);
        if (client == self || client == SND_SEQ_CLIENT_SYSTEM)
            continue;
        const char *name = alsa.snd_seq_client_info_get_name(clientInfo);
        const bool through = name && std::strstr(name, "Midi Through") != nullptr;
        // The port search restarts at -1 for each client; otherwise it would go on from the last
        // client's port number and miss lower ones.
        alsa.snd_seq_port_info_set_client(portInfo, client);
        alsa.snd_seq_port_info_set_port(portInfo, -1);
        while (alsa.snd_seq_query_next_port(seq, portInfo) >= 0) {
            const unsigned caps = alsa.snd_seq_port_info_get_capability(portInfo);
            // Both bits are needed: one allows writing to the port, the other allows a
            // subscription that writes to it, which is what open() makes.
            const unsigned wanted = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
            if ((caps & wanted) != wanted || (caps & SND_SEQ_PORT_CAP_NO_EXPORT))
                continue;
            found.push_back({client, alsa.snd_seq_port_info_get_port(portInfo), through});
        }
    }
    // Two passes keep the query's order within each group.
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
    explicit AlsaMidiOutput(QString libraryFile) : m_libraryFile(std::move(libraryFile)) {}
    ~AlsaMidiOutput() override { close(); }

    bool open(int device) override
    {
        // Opening again first releases the earlier client, whose handle would otherwise be
        // overwritten.
        close();
        // Without the library there is no MIDI output, as on a machine without a sequencer.
        const AlsaLibrary &alsa = alsaLibrary(m_libraryFile);
        if (!alsa.error.isEmpty())
            return false;
        // Set before the handle, because close() calls through it whenever the handle is not null.
        m_alsa = &alsa;
        alsa.snd_lib_error_set_handler(quietAlsaErrors);
        // Opening fails quickly when the machine has no sequencer (no /dev/snd/seq).
        if (alsa.snd_seq_open(&m_seq, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0) {
            m_seq = nullptr;
            return false;
        }
        alsa.snd_seq_set_client_name(m_seq, "Quorvane");
        // Capabilities are seen from the other side: subscribers read from this port, which makes
        // it a source of events.
        m_port = alsa.snd_seq_create_simple_port(m_seq, "Quorvane MIDI out",
                                                 SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                                 SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
        const std::vector<Destination> destinations = listDestinations(alsa, m_seq);
        // The range test comes before the indexing: with two destinations, devices 0 and 1 pass
        // and 2 fails. Any failure here closes the client again, so false always leaves the output
        // closed.
        if (m_port < 0 || device < 0 || device >= int(destinations.size())
            || alsa.snd_seq_connect_to(m_seq, m_port, destinations[device].client, destinations[device].port) < 0) {
            close();
            return false;
        }
        return true;
    }

    // For example, 0x00643C90 has status 0x90, data1 0x3C and data2 0x64: note 60 on channel 0
    // with velocity 100.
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
        // The event is addressed to the port's subscribers, so the connection made in open()
        // decides where it goes. It bypasses both the event queues and the output buffer, so no
        // drain call is needed.
        snd_seq_ev_set_source(&ev, m_port);
        snd_seq_ev_set_subs(&ev);
        snd_seq_ev_set_direct(&ev);
        m_alsa->snd_seq_event_output_direct(m_seq, &ev);
    }

    void close() override
    {
        if (m_seq)
            m_alsa->snd_seq_close(m_seq);
        m_seq = nullptr;
        m_port = -1;
    }

private:
    QString m_libraryFile;
    // Points into the cache of loaded libraries; not owned.
    const AlsaLibrary *m_alsa = nullptr;
    snd_seq_t *m_seq = nullptr;
    int m_port = -1;
};

} // namespace

std::unique_ptr<MidiOutput> createSystemMidiOutput()
{
    return createSystemMidiOutput(QStringLiteral(QV_LIBASOUND_SONAME));
}

std::unique_ptr<MidiOutput> createSystemMidiOutput(const QString &alsaLibraryFile)
{
    return std::make_unique<AlsaMidiOutput>(alsaLibraryFile);
}

QString systemMidiError(const QString &alsaLibraryFile)
{
    return alsaLibrary(alsaLibraryFile).error;
}

QString systemMidiError()
{
    return systemMidiError(QStringLiteral(QV_LIBASOUND_SONAME));
}

} // namespace platform
