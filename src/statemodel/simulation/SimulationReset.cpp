#include "statemodel/simulation/SimulationReset.h"

#include "platform/LocalPath.h"
#include "runtime/messages/MsgB.h"

#include <QDir>
#include <QString>

#include <algorithm>

namespace {

// The file a stored name stands for: a full path as this machine reads it, anything else inside
// the folder. Cleaned, so "a/../../x" shows where it really leads.
QString resolved(const QString &folder, const std::string &name)
{
    // A name of the settings or of an entry's details is stored text: its references are letters.
    const QString stored = platform::FilePath::fromRecorded(name).toQString();
    if (platform::isAbsoluteStoredPath(stored))
        return QDir::cleanPath(platform::localPath(stored));
    QString relative = stored;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(folder + QLatin1Char('/') + relative);
}

bool sameFile(const QString &a, const QString &b)
{
    // Stored names may differ from the disk in case only; treat such names as one file.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

SimulationResetPlan PlanSimulationReset(const platform::FilePath &simulationFolder, const std::string &outputFile,
                                        const std::vector<SimulationVariable> &variables)
{
    const QString folder = QDir::cleanPath(simulationFolder.toQString());
    std::vector<std::string> targets;
    if (!outputFile.empty())
        targets.push_back(outputFile);
    for (const SimulationVariable &v : variables)
        if (!v.writeData.empty() && v.writeData != "datanosave" && v.writeData != "model"
            && std::find(targets.begin(), targets.end(), v.writeData) == targets.end())
            targets.push_back(v.writeData);

    std::vector<QString> inputs;
    for (const SimulationVariable &v : variables)
        if (!v.readData.empty() && v.readData != "model")
            inputs.push_back(resolved(folder, v.readData));

    SimulationResetPlan plan;
    for (const std::string &target : targets) {
        const QString path = resolved(folder, target);
        const bool inside = path.startsWith(folder + QLatin1Char('/')) && path.size() > folder.size() + 1;
        const bool input = std::any_of(inputs.begin(), inputs.end(),
                                       [&](const QString &in) { return sameFile(in, path); });
        if (!inside || input) {
            plan.refused.push_back(target);
            continue;
        }
        const platform::FilePath local = platform::FilePath::fromQString(path);
        if (std::find(plan.remove.begin(), plan.remove.end(), local) == plan.remove.end())
            plan.remove.push_back(local);
    }
    return plan;
}

std::string SimulationResetRefusal(const std::vector<std::string> &refused)
{
    std::string names;
    for (const std::string &name : refused)
        names += (names.empty() ? "" : ", ") + name;
    return "RESET" + MessageSeparator
           + "Reset leaves these files alone, because they lie outside the Simulation folder or are read as "
             "initial values: "
           + names;
}
