// What the window tests share: a program folder of their own, a scripted person, stand-in runs.
#pragma once

#include "text/conversion_error.h"
#include "shell/main_form.h"

#include <QFile>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <optional>
#include <stdexcept>
#include <vector>

namespace window_test {

inline const profiles::Profile& profileNamed(const QString& id)
{
    // Any other id, empty or unknown, gives the rayuela profile.
    return id == QLatin1String("yedra") ? profiles::yedra() : profiles::rayuela();
}

// Built from the pointer and the size, so the view need not end in a null character.
inline QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A program folder of its own per test: Horvane.ini and the level table are looked for here.
struct ProgramFolder {
    // The folder and everything in it are removed when the ProgramFolder is destroyed, so each
    // test starts with no Horvane.ini.
    QTemporaryDir dir;
    app::Places places(const profiles::Profile& profile) const
    {
        const std::filesystem::path root = dir.path().toStdString();
        // In order: the program root, the working tables in HTEMP, the profile's level table file,
        // and Horvane.ini.
        return {root, root / "HTEMP", root / std::string(profile.levelTableFile), root / "Horvane.ini"};
    }
    QString file(const QString& name) const { return dir.filePath(name); }
    // The bytes of Horvane.ini, or a null array when there is none.
    QByteArray ini() const
    {
        QFile f(file(QStringLiteral("Horvane.ini")));
        // A missing file gives a null array and an empty file an empty one; both differ from
        // anything iniWith builds.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// The exact bytes, CRLF line ends included, since tests compare them byte for byte with the file's
// contents.
inline QByteArray iniWith(int flag) { return "[Transformadores]\r\nTransformado=" + QByteArray::number(flag) + "\r\n"; }

// Answers the file dialog from a script and records what the person was shown and when.
struct ScriptedPerson : shell::Person {
    // Each dialog takes the front answer; a nullopt entry cancels that dialog just as an empty
    // queue does.
    std::deque<std::optional<std::filesystem::path>> answers;  // none left: the dialog is cancelled
    QStringList told, errors, details;
    bool busy = false;
    // Latched: it becomes true the first time something is shown while busy and is never reset.
    bool busyWhileShown = false;

    std::vector<shell::DocumentUse> uses;  // of each file dialog, in order

    std::optional<std::filesystem::path> chooseExchangeDocument(const std::filesystem::path&,
                                                                shell::DocumentUse use) override
    {
        busyWhileShown |= busy;
        uses.push_back(use);
        if (answers.empty())
            return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void tell(const std::string& text, const std::string& more) override
    {
        busyWhileShown |= busy;
        told << QString::fromStdString(text);
        details << QString::fromStdString(more);
    }
    void showError(const std::string& text, const std::string& helpPage) override
    {
        busyWhileShown |= busy;
        errors << QString::fromStdString(text);
        // Pushed together with errors, so the n-th help page belongs to the n-th error.
        helpPages << QString::fromStdString(helpPage);
    }
    void setBusy(bool on) override { busy = on; }

    // The end of a completed run is told as "Proceso finalizado" with the report as its details.
    std::vector<shell::RunEnd> ends;
    shell::RunEndAnswer endAnswer = shell::RunEndAnswer::Accept;
    QStringList helpPages, questions, reports;
    // Defaults say yes: confirmations are accepted and the changes question proceeds, while a kept
    // copy or Wine prefix is only chosen once a test sets one.
    bool confirmAnswer = true;
    shell::ChangesAnswer changesAnswer{true, true};
    int changesAsked = 0;
    std::optional<std::string> copyAnswer;
    std::optional<std::filesystem::path> prefixAnswer;

    shell::RunEndAnswer tellFinished(const shell::RunEnd& end) override
    {
        busyWhileShown |= busy;
        // Recorded in told and details like a tell, so tests see one list of messages whichever
        // way the end arrived.
        told << QStringLiteral("Proceso finalizado");
        details << QString::fromStdString(end.report.text);
        ends.push_back(end);
        return endAnswer;
    }
    void showReport(const app::RunReportView& report) override { reports << QString::fromStdString(report.text); }
    bool confirm(const std::string&, const std::string& question, const std::string&) override
    {
        questions << QString::fromStdString(question);
        return confirmAnswer;
    }
    shell::ChangesAnswer askBeforeReplacing(const app::ChangesPreview&) override
    {
        ++changesAsked;
        return changesAnswer;
    }
    std::optional<std::string> chooseKeptCopy(const std::vector<app::KeptCopyEntry>&) override { return copyAnswer; }
    std::optional<std::filesystem::path> chooseWinePrefix(const std::filesystem::path&) override { return prefixAnswer; }
};

// Runs standing in for the conversions: they record each call and answer as told.
struct FakeRuns {
    QStringList calls;
    QString answer = QStringLiteral("nodocument");
    bool busyInRun = false;
    ScriptedPerson* person = nullptr;

    // Called after the call and the busy state are recorded, so a run that throws still counts as
    // made.
    void misbehave()
    {
        if (answer == QLatin1String("conversionerror"))
            throw text::ConversionError("'12:3x' no es un valor entero válido");
        if (answer == QLatin1String("stdexception"))
            throw std::runtime_error("disco");
    }
    shell::Conversions conversions()
    {
        shell::Conversions c;
        c.inbound = [this](const inbound::InboundRequest&) {
            calls << QStringLiteral("inbound");
            // False when no person is attached.
            busyInRun = person && person->busy;
            misbehave();
            if (answer == QLatin1String("finished"))
                return inbound::InboundResult{inbound::InboundOutcome::Finished, {}};
            if (answer == QLatin1String("nolevel"))
                return inbound::InboundResult{inbound::InboundOutcome::NoLevelTable, {}};
            // Any other answer, the default "nodocument" included, gives NoDocument.
            return inbound::InboundResult{inbound::InboundOutcome::NoDocument, {}};
        };
        c.outbound = [this](const outbound::OutboundRequest&) {
            calls << QStringLiteral("outbound");
            busyInRun = person && person->busy;
            misbehave();
            if (answer == QLatin1String("finished"))
                return outbound::OutboundResult{outbound::OutboundOutcome::Finished, {}};
            if (answer == QLatin1String("noperiodos"))
                return outbound::OutboundResult{outbound::OutboundOutcome::NoPeriodos, {}};
            return outbound::OutboundResult{outbound::OutboundOutcome::NoDocument, {}};
        };
        return c;
    }
};

inline std::vector<std::string> toStd(const QStringList& list)
{
    std::vector<std::string> out;
    for (const QString& s : list)
        out.push_back(s.toStdString());
    return out;
}


// Null when the form has no push button of that name.
inline QPushButton* buttonOf(shell::TMForm& form, const char* name) { return form.findChild<QPushButton*>(QLatin1String(name)); }

}  // namespace window_test
