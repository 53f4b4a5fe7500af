// Writing and reading a document of 5,000,000 cells (20 data sets x 5 columns x 50,000 rows)
// and 20 pages of plots, against the floor: the same number of bytes written and read with
// plain file I/O, both sides flushed to the disk (fsync) as the safe save does. Reading is
// measured warm (the file in the page cache) and cold (the file's pages dropped from the
// cache before every read, for the floor and the document alike). Goal: within 5 x the floor
// both ways, and peak memory while reading under 4 x the file's size.
#include "base/NumberText.h"
#include "data/ColumnBuilder.h"
#include "io/DocumentFile.h"
#include "io/SafeSave.h"
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <malloc.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace corvix;

namespace {

constexpr int kSets = 20, kColumns = 5, kRows = 50000, kPages = 20, kPlotsPerPage = 4;

Document bigDocument() {
    Document d = CreateData();
    d.pages().clear();
    for (int p = 0; p < kPages; ++p) {
        TPlotPage page;
        page.Name = QStringLiteral("Page %1").arg(p + 1);
        for (int k = 0; k < kPlotsPerPage; ++k) {
            TPlotBox plot;
            plot.XTitle.Text = QStringLiteral("Time [s]");
            plot.YTitle.Text = QStringLiteral("Value %1").arg(k);
            page.Plots.append(plot);
        }
        d.pages().append(page);
    }
    std::string cell;
    for (int s = 0; s < kSets; ++s) {
        TPlotData set;
        set.Name = QStringLiteral("Run %1").arg(s + 1);
        for (int c = 0; c < kColumns; ++c) {
            ColumnBuilder b;
            for (int r = 0; r < kRows; ++r) {
                cell = formatGeneral(r * 0.013 + c * 3.5 + s * 0.25);
                b.append(std::string_view(cell));
            }
            TDataArray column;
            b.finishInto(column);
            column.Role = c == 0 ? roleNone : roleSeries;
            column.Plots = {TPlotRef(s % kPages, c % kPlotsPerPage)};
            set.Columns.append(column);
        }
        d.plotDatas().append(set);
    }
    return d;
}

struct Shared {
    QTemporaryDir dir;
    Document doc = bigDocument();
    QString path = dir.filePath(QStringLiteral("big.vtm"));
    QByteArray bytes;
    Shared() {
        bytes = WriteDocumentBytes(doc);
        writeFileSafely(path, bytes);
    }
};

Shared& shared() {
    static Shared s;
    return s;
}

void BM_WriteDocument(benchmark::State& state) {
    Shared& s = shared();
    for (auto _ : state) {
        const Outcome<void> r = writeFileSafely(s.path, WriteDocumentBytes(s.doc));
        if (!r.ok())
            state.SkipWithError("write failed");
    }
    state.counters["file_MB"] = s.bytes.size() / 1e6;
}
BENCHMARK(BM_WriteDocument)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The two halves of the write: the bytes alone, and the safe write of ready bytes.
void BM_WriteDocumentBytesOnly(benchmark::State& state) {
    Shared& s = shared();
    for (auto _ : state) {
        QByteArray bytes = WriteDocumentBytes(s.doc);
        if (bytes.size() != s.bytes.size())
            state.SkipWithError("different bytes");
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_WriteDocumentBytesOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SafeWriteOnly(benchmark::State& state) {
    Shared& s = shared();
    for (auto _ : state) {
        const Outcome<void> r = writeFileSafely(s.path, s.bytes);
        if (!r.ok())
            state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_SafeWriteOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ReadDocument(benchmark::State& state) {
    Shared& s = shared();
    for (auto _ : state) {
        DocumentRead r = ReadDocument(s.path);
        if (r.error)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_ReadDocument)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The floor: the same bytes through plain write + fsync, and plain read.
void BM_FloorWrite(benchmark::State& state) {
    Shared& s = shared();
    const QByteArray path = QFile::encodeName(s.dir.filePath(QStringLiteral("floor.bin")));
    for (auto _ : state) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const char* p = s.bytes.constData();
        qsizetype left = s.bytes.size();
        while (left > 0) {
            const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
            if (n <= 0)
                break;
            p += n;
            left -= n;
        }
        ::fsync(fd);
        ::close(fd);
    }
}
BENCHMARK(BM_FloorWrite)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_FloorRead(benchmark::State& state) {
    Shared& s = shared();
    const QByteArray path = QFile::encodeName(s.path);
    std::string buf(static_cast<size_t>(s.bytes.size()), '\0');
    for (auto _ : state) {
        const int fd = ::open(path.constData(), O_RDONLY);
        size_t got = 0;
        while (got < buf.size()) {
            const ssize_t n = ::read(fd, buf.data() + got, buf.size() - got);
            if (n <= 0)
                break;
            got += static_cast<size_t>(n);
        }
        ::close(fd);
        benchmark::DoNotOptimize(buf);
    }
}
BENCHMARK(BM_FloorRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Cold reads: the file is flushed and its pages dropped from the page cache (outside the
// timing) before every read, so that the floor and the document both come from the disk.
void dropFromCache(benchmark::State& state, const QByteArray& path) {
    state.PauseTiming();
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0 || ::fsync(fd) != 0 || ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) != 0)
        state.SkipWithError("cannot drop the file from the page cache");
    if (fd >= 0)
        ::close(fd);
    state.ResumeTiming();
}

void BM_ReadDocumentCold(benchmark::State& state) {
    Shared& s = shared();
    const QByteArray path = QFile::encodeName(s.path);
    for (auto _ : state) {
        dropFromCache(state, path);
        DocumentRead r = ReadDocument(s.path);
        if (r.error)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_ReadDocumentCold)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_FloorReadCold(benchmark::State& state) {
    Shared& s = shared();
    const QByteArray path = QFile::encodeName(s.path);
    std::string buf(static_cast<size_t>(s.bytes.size()), '\0');
    for (auto _ : state) {
        dropFromCache(state, path);
        const int fd = ::open(path.constData(), O_RDONLY);
        size_t got = 0;
        while (got < buf.size()) {
            const ssize_t n = ::read(fd, buf.data() + got, buf.size() - got);
            if (n <= 0)
                break;
            got += static_cast<size_t>(n);
        }
        ::close(fd);
        benchmark::DoNotOptimize(buf);
    }
}
BENCHMARK(BM_FloorReadCold)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Memory while reading. The heap the read document holds at the end, over the file's size;
// and the peak: a child process (a copy of this one, its free heap given back to the system)
// reads the file, and its peak resident size beyond what it started with is what the read
// needed at its height, over the file's size. The cells, their offsets and their numbers alone take
// about 2.1 x an all-number file.
long residentKiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

double peakGrowthOfARead(const QString& path) {
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        // Memory the parent freed but kept would hide what the read needs.
        malloc_trim(0);
        const long before = residentKiB();
        {
            DocumentRead r = ReadDocument(path);
            benchmark::DoNotOptimize(r);
        }
        struct rusage ru {};
        getrusage(RUSAGE_SELF, &ru);
        const double grew = double(ru.ru_maxrss - before) * 1024.0;
        (void)!::write(fds[1], &grew, sizeof grew);
        ::_exit(0);
    }
    ::close(fds[1]);
    double grew = -1;
    if (pid < 0 || ::read(fds[0], &grew, sizeof grew) != sizeof grew)
        grew = -1;
    ::close(fds[0]);
    if (pid > 0)
        ::waitpid(pid, nullptr, 0);
    return grew;
}

void BM_ReadMemory(benchmark::State& state) {
    Shared& s = shared();
    double heapGrowth = 0;
    for (auto _ : state) {
        const struct mallinfo2 before = mallinfo2();
        DocumentRead r = ReadDocument(s.path);
        const struct mallinfo2 after = mallinfo2();
        heapGrowth = double(after.uordblks) - double(before.uordblks);
        benchmark::DoNotOptimize(r);
    }
    const double peak = peakGrowthOfARead(s.path);
    if (peak < 0)
        state.SkipWithError("the child process failed");
    state.counters["held_per_file_byte"] = heapGrowth / double(s.bytes.size());
    state.counters["peak_per_file_byte"] = peak / double(s.bytes.size());
    state.counters["file_MB"] = s.bytes.size() / 1e6;
}
BENCHMARK(BM_ReadMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

// The reader lays nothing out, but pictures and fits may touch fonts: an offscreen GUI app.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
