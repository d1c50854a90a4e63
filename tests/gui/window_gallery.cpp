// Pictures of the window's dialogs for the documentation, taken from the real program's flows on the
// sample school: each dialog is pictured as it opens, then answered as a person would.
// Usage (under xvfb-run): window_gallery SAMPLE_DIR LEVEL_TABLE SOLUC OUTPUT_DIR
#include "../shell/modal_driver.h"
#include "shell/application.h"
#include "shell/main_form.h"
#include "shell/window_settings.h"

#include "dbf/native_file.h"
#include "profiles/profile.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <cstdio>
#include <memory>

namespace {

// Folder from argv[4] that every picture is saved into. The failure count goes into main's exit
// status, so that status is nonzero if any step went wrong.
QString output;
int failures = 0;

// Waits 300 ms so the widget has painted, then saves its grab under the output folder. A save that
// fails only adds to the failure count, so the remaining flows still run and take their pictures.
void picture(QWidget* w, const QString& name)
{
    QTest::qWait(300);  // painted
    if (!w->grab().save(output + QLatin1Char('/') + name))
        ++failures;
}

// Looks the button up by its object name, not by its text. It gives null when no child has that
// name.
QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(QLatin1String(name)); }

// Builds a step for the file dialog. It writes the name into the dialog's "fileNameEdit" line edit
// and calls accept through the meta-object, as typing and confirming would.
ModalDriver::Step typeFileName(const QString& name)
{
    return [=](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
        QMetaObject::invokeMethod(dialog, "accept");
    };
}

// Step that pictures the dialog when picturedAs is not empty, then presses a button. In a
// QMessageBox, caption is matched against each button's text, such as "Aceptar". In any other
// dialog, caption is a button's object name, such as "CloseReport" or "Undo".
ModalDriver::Step answer(const QString& picturedAs, const QString& caption)
{
    return [=](QWidget* w) {
        if (!picturedAs.isEmpty())
            picture(w, picturedAs);
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            for (QAbstractButton* b : box->buttons())
                if (b->text() == caption)
                    b->click();
            // A message box is never searched by object name. A caption that matches no button
            // text leaves the box unanswered.
            return;
        }
        if (QPushButton* b = button(w, caption.toLatin1().constData()))
            b->click();
    };
}

// Clicks the main window's button; the driver's steps must answer the dialogs that click opens.
// Afterwards, if any step went unanswered, the button's name and the driver's problems are printed
// and counted as a failure.
void press(shell::TMForm& form, const char* name, ModalDriver* driver)
{
    // Takes ownership of the driver built with new at each call site and frees it when press
    // returns.
    std::unique_ptr<ModalDriver> owned(driver);
    button(&form, name)->click();
    if (!driver->allAnswered()) {
        std::fprintf(stderr, "%s: %s\n", name, qPrintable(driver->problems().join(QStringLiteral(", "))));
        ++failures;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // QApplication is built before argc is checked because it takes its own options out of argc
    // and argv.
    QApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "uso: window_gallery CARPETA_EJEMPLO TABLA_NIVELES SOLUC CARPETA_SALIDA\n");
        return 2;
    }
    shell::installSpanishTranslations(app);
    output = QString::fromLocal8Bit(argv[4]);
    QTemporaryDir work;
    const std::filesystem::path root = work.path().toStdString();
    // Every place lies inside the temporary folder. The working directory sits under a wine
    // drive_c tree, and the level table is a copy of argv[2].
    const app::Places places{root, root / "wine" / "drive_c" / "HTEMP", root / "NIVELEX.DBF", root / "Horvane.ini"};
    std::filesystem::create_directories(places.workingDirectory);
    std::filesystem::copy_file(argv[2], places.levelTable);
    const QString sample = work.filePath(QStringLiteral("Escuela/centro.xml"));
    QDir(work.path()).mkdir(QStringLiteral("Escuela"));
    // The sample document is copied from argv[1] into an Escuela folder, which the file dialogs
    // are pointed at.
    QFile::copy(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/centro.xml"), sample);
    // The next year's document: one teacher has another employee number (one new, one gone).
    const QString nextYear = work.filePath(QStringLiteral("Escuela/centro-nuevo.xml"));
    {
        QFile in(sample), out(nextYear);
        in.open(QIODevice::ReadOnly);
        out.open(QIODevice::WriteOnly);
        // QByteArray::replace changes every occurrence of the number in the raw bytes, not only
        // the first one.
        out.write(in.readAll().replace(">346462<", ">999999<"));
    }

    shell::TMForm form(profiles::rayuela(), places);
    // FormCreate runs before show, and the window must be exposed before any button is pressed. If
    // it never becomes exposed, that is counted but the run goes on.
    form.FormCreate({});
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        ++failures;
    const auto chooseTemplate = [](QWidget* w) {
        auto* combo = w->findChild<QComboBox*>(QStringLiteral("ComboBoxPlantilla"));
        // findText gives -1 when no entry reads "4711", and that index leaves the combo box with
        // no selection.
        combo->setCurrentIndex(combo->findText(QStringLiteral("4711")));
        button(w, "BitBtnContinuar")->click();
    };

    // A first import: the losses at the end, and the report window.
    press(form, "BExportar",
          &(new ModalDriver)->then(typeFileName(sample))
               .then(chooseTemplate)
               .then([](QWidget* w) {
                   picture(w, QStringLiteral("run-end-inbound.png"));
                   // ShowReport is clicked before Accept. The report window is the driver's next
                   // step, closed through CloseReport.
                   button(w, "ShowReport")->click();
                   button(w, "Accept")->click();
               })
               .then(answer(QStringLiteral("report-window.png"), QStringLiteral("CloseReport"))));

    // The next year's document changes a teacher: asked first, then the end offers "Deshacer".
    press(form, "BExportar",
          &(new ModalDriver)->then(typeFileName(nextYear))
               .then(chooseTemplate)
               .then([](QWidget* w) {
                   picture(w, QStringLiteral("changes-question.png"));
                   // Proceed answers the question about the changed teacher. The following steps
                   // picture the run's end, press Undo, confirm with "Deshacer" and close the
                   // report without a picture.
                   button(w, "Proceed")->click();
               })
               .then(answer(QStringLiteral("run-end-undo.png"), QStringLiteral("Undo")))
               .then(answer(QStringLiteral("undo-question.png"), QStringLiteral("Deshacer")))
               .then(answer({}, QStringLiteral("CloseReport"))));

    press(form, "BCopias",
          &(new ModalDriver)->then([](QWidget* w) {
              // findChild takes the first tree widget it finds. Its first top-level item is
              // expanded so the picture shows that item's entries.
              w->findChild<QTreeWidget*>()->topLevelItem(0)->setExpanded(true);
              picture(w, QStringLiteral("kept-copies.png"));
              button(w, "Close")->click();
          }));

    // A table held by Horvane: said as soon as the document is chosen.
    {
        tables::NativeFile held(places.workingDirectory / "PROFT.DBF", tables::NativeFile::Mode::Read);
        // PROFT.DBF is opened and locked for the whole block, so the import finds the table held.
        // The block ends before the outbound run.
        held.tryLock(false);
        press(form, "BExportar",
              &(new ModalDriver)->then(typeFileName(sample)).then(answer(QStringLiteral("error-held-table.png"),
                                                                         QStringLiteral("Aceptar"))));
    }

    // The timetable back to the regional system: the end names the result document and its folder.
    std::filesystem::copy_file(argv[3], places.workingDirectory / "SOLUC.DBF");
    // The outbound run needs SOLUC.DBF from argv[3] in the working directory, copied just before.
    press(form, "BImportar",
          &(new ModalDriver)->then(typeFileName(sample)).then(answer(QStringLiteral("run-end-outbound.png"),
                                                                     QStringLiteral("Accept"))));
    // The main window is pictured last, after every flow has returned to it.
    picture(&form, QStringLiteral("main-window-tools.png"));
    form.close();
    return failures == 0 ? 0 : 1;
}
