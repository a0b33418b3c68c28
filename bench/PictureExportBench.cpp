// A picture file of a 500-class diagram beside Dia exporting a 500-class UML diagram from the command
// line (`dia -n -e out.png`; the Debian package dia, which scripts/setup.sh installs for `bench`).
// Ours is the picture the export commands write: the whole drawing at the screen's resolution with
// a margin, drawn as the clipboard's picture is, and written to a BMP, JPEG or GIF file. The Dia
// build in Debian writes only PNG among picture formats, so each of ours stands beside its PNG.
// Dia's diagram has the same classes, members and grid. Goal: at most 0.25 times Dia's time.
#include "PairReport.h"

#include "ClassModelFixture.h"
#include "diagram/model/TDgmShapeList.h"
#include "platform/LargeImage.h"
#include "runtime/draw/DrawingImage.h"
#include "runtime/draw/PictureFile.h"
#include "runtime/draw/ScopedDrawingState.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fstream>
#include <string>
#include <utility>

namespace {

using namespace classbench;

// Draws a 500-class diagram into an image and writes it as BMP, JPEG or GIF, and has Dia export a
// matching model as PNG for comparison. The first benchmark to run builds a shared fixture: our
// model, written to a temporary directory and opened again, and Dia's model file beside it. Our
// side times drawing and writing inside this process; Dia's side times a whole child process. The
// names registered here are joined into pairs in main, and the reporter prints their ratios from
// real time.
constexpr int kClasses = 500;
// Pixels left free on each side of the drawing.
constexpr int kMargin = 32;

// The same model for Dia: UML classes with their attributes and operations shown, on the same grid
// (Dia measures in centimetres, 20 pixels each in its picture).
void writeDiaModel(const std::string &path)
{
    // The stream closes when the function returns, so the file is complete before Dia is started
    // on it.
    std::ofstream out(path);
    // Dia's format puts # marks around a string. The text goes in unescaped, which suits the names
    // used here, made of letters and digits only.
    auto text = [](const std::string &s) { return "<dia:string>#" + s + "#</dia:string>"; };
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<dia:diagram xmlns:dia=\"http://www.lysator.liu.se/~alla/dia/\">\n"
           "<dia:layer name=\"Background\" visible=\"true\" active=\"true\">\n";
    const int across = columnsFor(kClasses);
    for (int c = 0; c < kClasses; ++c) {
        // Pixels to centimetres: the first class, 8 pixels in, lies at 8 / 20 = 0.4. Column and
        // row come from the class number, so the classes fill one row after another.
        const double x = (8 + (c % across) * kCellWide) / 20.0, y = (8 + (c / across) * kCellHigh) / 20.0;
        out << "<dia:object type=\"UML - Class\" version=\"0\" id=\"O" << c << "\">"
            << "<dia:attribute name=\"obj_pos\"><dia:point val=\"" << x << "," << y << "\"/></dia:attribute>"
            << "<dia:attribute name=\"elem_corner\"><dia:point val=\"" << x << "," << y << "\"/></dia:attribute>"
            << "<dia:attribute name=\"name\">" << text("Class" + std::to_string(c)) << "</dia:attribute>"
            << "<dia:attribute name=\"visible_attributes\"><dia:boolean val=\"true\"/></dia:attribute>"
            << "<dia:attribute name=\"visible_operations\"><dia:boolean val=\"true\"/></dia:attribute>"
            << "<dia:attribute name=\"attributes\">";
        // Twelve attributes and eight operations with two parameters each: 6,000 attributes and
        // 4,000 operations over the 500 classes.
        for (int a = 0; a < 12; ++a)
            out << "<dia:composite type=\"umlattribute\"><dia:attribute name=\"name\">"
                << text("attribute" + std::to_string(a)) << "</dia:attribute><dia:attribute name=\"type\">"
                << text("long")
                << "</dia:attribute><dia:attribute name=\"visibility\"><dia:enum val=\"1\"/></dia:attribute>"
                   "</dia:composite>";
        out << "</dia:attribute><dia:attribute name=\"operations\">";
        for (int o = 0; o < 8; ++o)
            out << "<dia:composite type=\"umloperation\"><dia:attribute name=\"name\">"
                << text("operation" + std::to_string(o)) << "</dia:attribute><dia:attribute name=\"type\">"
                << text("bool")
                << "</dia:attribute><dia:attribute name=\"visibility\"><dia:enum val=\"0\"/></dia:attribute>"
                   "<dia:attribute name=\"parameters\">"
                   "<dia:composite type=\"umlparameter\"><dia:attribute name=\"name\">"
                << text("count") << "</dia:attribute><dia:attribute name=\"type\">" << text("int")
                << "</dia:attribute></dia:composite><dia:composite type=\"umlparameter\"><dia:attribute name=\"name\">"
                << text("total") << "</dia:attribute><dia:attribute name=\"type\">" << text("long")
                << "</dia:attribute></dia:composite></dia:attribute></dia:composite>";
        out << "</dia:attribute></dia:object>\n";
    }
    out << "</dia:layer>\n</dia:diagram>\n";
}

struct Fixture {
    // Declared first, so it is destroyed last: the directory and its files stay until the opened
    // model is gone.
    QTemporaryDir dir{QDir::tempPath() + "/qv-picture-XXXXXX"};
    Opened model;
    std::string diaFile;
    QString dia;
    bool ok = false;

    Fixture()
    {
        setUpOnce();
        const std::string file = fileFor(dir.path(), kClasses);
        {
            // This dictionary serves only the writing. The block ends its life before a second one
            // is made for the same file, the one the opened model keeps.
            auto dictionary = makeDictionary(kClasses, file);
            // Returning here leaves ok false and the path to Dia empty, so all four benchmarks are
            // skipped with an error.
            if (!writeModel(kClasses, file))
                return;
        }
        model.dictionary = makeDictionary(kClasses, file);
        ok = openModel(model, file);
        diaFile = dir.filePath(QStringLiteral("Model500.dia")).toStdString();
        writeDiaModel(diaFile);
        // Empty when no such program is on the search path; the Dia benchmark tests for that.
        dia = QStandardPaths::findExecutable(QStringLiteral("dia"));
    }
};

// Built on first use, which is before the timed loop of whichever benchmark asks first, and then
// shared by all of them.
Fixture &fixture()
{
    static Fixture f;
    return f;
}

// The whole drawing with a margin on every side, drawn as the clipboard's picture is.
QImage drawPicture(TERDView &view)
{
    // Only the right and bottom edges are sought; the left and top are taken as 0. A drawing
    // reaching x = 1000 gives a picture 1000 + 2 * 32 = 1064 wide, and an empty one gives 64 by
    // 64.
    std::int32_t right = 0, bottom = 0;
    for (const std::unique_ptr<TDgmShape> &shape : view.CurrentShapes()->Shapes()) {
        right = std::max<std::int32_t>(right, shape->GetExtent().Right);
        bottom = std::max<std::int32_t>(bottom, shape->GetExtent().Bottom);
    }
    // Made as the clipboard's picture is made.
    QImage picture = platform::newLargeImage(QSize(int(right) + 2 * kMargin, int(bottom) + 2 * kMargin),
                                             QImage::Format_RGB32);
    picture.fill(Qt::white);
    DrawingImage target(std::move(picture));
    {
        // The settings below are shared globals, and two of them point at the local target. The
        // block confines the saved state to the drawing, so that it ends before the picture is
        // returned.
        ScopedDrawingState saved;
        PrinterCanvas = &target.canvas();
        PrinterPrinting = false;
        Printing = true;
        PrintScaleX = PrintScaleY = 1;
        // Moves the drawing's origin to (32, 32). With a scale of 1, a right edge at 1000 lands on
        // 1032 and leaves the same margin there.
        PrintOffsetX = PrintOffsetY = kMargin;
        SetDrawingTarget(&target);
        view.PrepareToDraw();
        view.Draw();
        // Painting is finished before the picture is taken from the target.
        target.canvas().end();
    }
    return target.picture();
}

void ourPicture(benchmark::State &state, PictureFileFormat format, const char *name)
{
    Fixture &f = fixture();
    if (!f.ok) {
        state.SkipWithError("the model did not open");
        return;
    }
    const QString path = f.dir.filePath(QString::fromLatin1(name));
    QSize size;
    for (auto _ : state) {
        // The model stays open between runs, so its loading is not counted here; each pass draws
        // the picture anew and overwrites the file.
        const QImage picture = drawPicture(*f.model.view);
        size = picture.size();
        if (!WritePictureFile(picture, format, path, 90)) {
            state.SkipWithError("the picture was not written");
            break;
        }
    }
    state.counters["width"] = size.width();
    state.counters["height"] = size.height();
    // Read after the loop, from the file the last pass left, in millions of bytes.
    state.counters["file_MB"] = double(QFile(path).size()) / 1e6;
}

void BM_OurPictureBMP(benchmark::State &state)
{
    ourPicture(state, PictureFileFormat::BMP, "out.BMP");
}

void BM_OurPictureJPEG(benchmark::State &state)
{
    ourPicture(state, PictureFileFormat::JPEG, "out.JPG");
}

void BM_OurPictureGIF(benchmark::State &state)
{
    ourPicture(state, PictureFileFormat::GIF, "out.GIF");
}

void BM_DiaExportPNG(benchmark::State &state)
{
    Fixture &f = fixture();
    if (f.dia.isEmpty()) {
        state.SkipWithError("dia is not installed (scripts/setup.sh bench installs it)");
        return;
    }
    const QString out = f.dir.filePath(QStringLiteral("dia.png"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Dia gets the temporary directory as its home, so settings in the user's own home do not
    // affect the run and nothing is left there.
    environment.insert(QStringLiteral("HOME"), f.dir.path());
    for (auto _ : state) {
        QProcess dia;
        dia.setProcessEnvironment(environment);
        // The time covers starting the program, reading the model, drawing it and writing the PNG.
        dia.start(f.dia, {QStringLiteral("-n"), QStringLiteral("-e"), out, QString::fromStdString(f.diaFile)});
        // The wait has no time limit. A program that does not start, a non-zero exit code or an
        // absent file each end the benchmark with an error.
        if (!dia.waitForFinished(-1) || dia.exitCode() != 0 || !QFile::exists(out)) {
            state.SkipWithError("dia did not export the picture");
            break;
        }
    }
    state.counters["file_MB"] = double(QFile(out).size()) / 1e6;
}

// One iteration per repetition gives a separate figure for each export, from which the reporter
// takes the median. Real time is used because Dia's CPU time belongs to another process.
BENCHMARK(BM_OurPictureBMP)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BM_OurPictureJPEG)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BM_OurPictureGIF)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);
BENCHMARK(BM_DiaExportPNG)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

} // namespace

int main(int argc, char **argv)
{
    // A platform chosen by the caller is kept; offscreen is only the default.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const char *format : {"BMP", "JPEG", "GIF"})
        benchpair::addPair(std::string("500-class picture, ") + format + " against Dia's PNG (ms)",
                           std::string("BM_OurPicture") + format, "BM_DiaExportPNG", {}, true);
    return benchpair::run(argc, argv);
}
