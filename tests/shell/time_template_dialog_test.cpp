// The time-template dialog offscreen: its layout, the labels and slot list following the combo text,
// the trimmed result however it closes, and the chooser that shows it modally.
#include "exchange/exchange_document.h"
#include "inbound/time_template_choice.h"
#include "shell/dialog_template_chooser.h"
#include "shell/help_topics.h"
#include "shell/help_window.h"
#include "shell/time_template_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using shell::TPlantillas;

namespace {

// Slots of A, B and " C " interleaved; values with blanks keep them in the dialog.
const char* const kTwoTemplates = R"(<?xml version="1.0" encoding="UTF-8"?>
<SERVICIO><BLOQUE_DATOS>
<grupo_datos seq="JORNADAS_ESCOLARES">
  <grupo_datos><dato>A</dato><dato>Mañanas</dato><dato>01/09/2025</dato><dato>30/06/2026</dato></grupo_datos>
  <grupo_datos><dato>B</dato><dato>Tardes</dato><dato>15/09/2025</dato><dato>19/06/2026</dato></grupo_datos>
  <grupo_datos><dato> C </dato><dato> Con blancos </dato><dato>x</dato><dato>y</dato></grupo_datos>
</grupo_datos>
<grupo_datos seq="TRAMOS_HORARIOS">
  <grupo_datos><dato>1</dato><dato>Primera A</dato><dato>480</dato><dato>535</dato><dato>A</dato></grupo_datos>
  <grupo_datos><dato>2</dato><dato>Primera B</dato><dato>900</dato><dato>955</dato><dato>B</dato></grupo_datos>
  <grupo_datos><dato>3</dato><dato>Segunda A</dato><dato>535</dato><dato>590</dato><dato>A</dato></grupo_datos>
  <grupo_datos><dato>4</dato><dato>Tramo C</dato><dato>480</dato><dato>535</dato><dato> C </dato></grupo_datos>
  <grupo_datos><dato>5</dato><dato>Sin blancos</dato><dato>480</dato><dato>535</dato><dato>C</dato></grupo_datos>
  <grupo_datos><dato>solo</dato></grupo_datos>
</grupo_datos>
</BLOQUE_DATOS></SERVICIO>
)";

// Collects the text of every row of a list widget, top to bottom, so one QCOMPARE can check the
// whole slot list against a QStringList; an empty list gives an empty QStringList.
QStringList items(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Same for the combo's entries, in index order; the tests use it to show that typed text never
// becomes an entry and that repeated codes both stay.
QStringList entries(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

}  // namespace

// Qt Test runs each private slot as one case, and runs a slot that has a namesake ending in _data
// once per row that namesake adds, reading the columns with QFETCH.
class TimeTemplateDialogTest : public QObject {
    Q_OBJECT

private:
    // A single temporary folder for the whole test object: every call to offered writes the same
    // documento.xml into it, overwriting the last one, so each document is loaded before the next
    // is written.
    QTemporaryDir dir_;
    text::AnsiCodePage codePage_{1252};

    // The templates and slots an inbound run reads from the document and offers to the chooser.
    inbound::TimeTemplates offered(const char* xml = kTwoTemplates)
    {
        // Writes the XML bytes unchanged and loads them through ExchangeDocument, as an inbound
        // run does; failing to write or load stops the whole test binary with qFatal, because no
        // later check would mean anything.
        const QString path = dir_.filePath("documento.xml");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        file.write(xml);
        file.close();
        const auto document = exchange::ExchangeDocument::load(path.toStdString(), codePage_);
        if (!document.loaded())
            qFatal("cannot load %s", qPrintable(path));
        return inbound::offeredTemplates(document);
    }

    // A dialog on the two-template document, shown (which lists it) but not modal.
    std::unique_ptr<TPlantillas> shownDialog(const char* xml = kTwoTemplates)
    {
        // Kept on the heap and owned by the caller, so the dialog still exists after it is closed
        // and its plantillaElegida and result can still be read.
        auto dialog = std::make_unique<TPlantillas>(offered(xml));
        dialog->show();
        return dialog;
    }

    template <class W>
    static W* child(const QWidget* dialog, const char* name)
    {
        // findChild searches all descendants by objectName and matches only objects of type W, so
        // a widget with the right name but another class also counts as missing and ends the run
        // through qFatal instead of a null dereference.
        W* widget = dialog->findChild<W*>(name);
        if (!widget)
            qFatal("no %s", name);
        return widget;
    }

    static QStringList shownTemplate(const QWidget* dialog)
    {
        // The three value labels in display order: name, first date, second date; all three read
        // "-" when the combo text matches no template.
        return {child<QLabel>(dialog, "LabelNombre")->text(), child<QLabel>(dialog, "LabelPlanFec1")->text(),
                child<QLabel>(dialog, "LabelPlanFec2")->text()};
    }

private slots:
    void layoutIsTheFixedOne_data()
    {
        // One row per child widget: its objectName, its exact geometry inside the dialog, and an
        // expected text that is compared only when the widget turns out to be a QLabel or a
        // QPushButton.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::newRow("Draw3D4") << "Draw3D4" << QRect(0, 0, 369, 193) << "";
        QTest::newRow("LabelPlantillas") << "LabelPlantillas" << QRect(16, 2, 321, 33)
                                         << "Seleccione la Plantilla Horaria que quiere aplicar a su Horario en Horvane.";
        QTest::newRow("ComboBoxPlantilla") << "ComboBoxPlantilla" << QRect(8, 49, 81, 21) << "";
        QTest::newRow("LabelNombre") << "LabelNombre" << QRect(9, 76, 120, 23) << "-";
        QTest::newRow("LabelPlanFec1") << "LabelPlanFec1" << QRect(9, 106, 120, 23) << "-";
        QTest::newRow("LabelPlanFec2") << "LabelPlanFec2" << QRect(9, 138, 120, 23) << "-";
        QTest::newRow("Label1") << "Label1" << QRect(215, 30, 67, 18) << "HORAS";
        QTest::newRow("ListBox1") << "ListBox1" << QRect(152, 47, 193, 114) << "";
        QTest::newRow("BitBtnContinuar") << "BitBtnContinuar" << QRect(255, 165, 89, 25) << "Continuar";
    }

    void layoutIsTheFixedOne()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        // The dialog is built but never shown here, so the geometry checked is what the
        // constructor sets; each row also rechecks the title, the fixed 369 by 193 size, a close
        // box without minimize or maximize buttons, and an empty choice before any close.
        TPlantillas dialog(offered());
        QCOMPARE(dialog.windowTitle(), QString("Plantillas Horarias"));
        QCOMPARE(dialog.size(), QSize(369, 193));
        QVERIFY(!(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(dialog.windowFlags() & Qt::WindowCloseButtonHint);
        // findChild needs a char pointer; the temporary QByteArray from toLatin1 lives until the
        // end of this full expression, long enough for the lookup.
        QWidget* widget = child<QWidget>(&dialog, name.toLatin1().constData());
        QCOMPARE(widget->geometry(), geometry);
        if (auto* label = qobject_cast<QLabel*>(widget))
            QCOMPARE(label->text(), text);
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            QCOMPARE(button->text(), text);
            // Continuar must be the default button, so Return inside the dialog presses it; the
            // Enter row of everyWayOfClosingYieldsTheCodeOnDisplay exercises that.
            QVERIFY(button->isDefault());
        }
        QVERIFY(dialog.plantillaElegida().isEmpty());
    }

    void appearanceAndTabOrder()
    {
        TPlantillas dialog(offered());
        auto* combo = child<QComboBox>(&dialog, "ComboBoxPlantilla");
        // Editable with no completer, so typed text is never completed into an existing code
        // behind the user's back.
        QVERIFY(combo->isEditable());
        QVERIFY(!combo->completer());
        QCOMPARE(combo->palette().color(QPalette::Base), QColor(Qt::yellow));
        for (const char* name : {"LabelNombre", "LabelPlanFec1", "LabelPlanFec2", "Label1"}) {
            auto* label = child<QLabel>(&dialog, name);
            QCOMPARE(label->palette().color(label->foregroundRole()), QColor(128, 0, 0));
            QCOMPARE(label->font().pixelSize(), 16);
            QVERIFY(label->font().bold());
        }
        QCOMPARE(child<QLabel>(&dialog, "LabelPlantillas")->font().pixelSize(), 13);
        auto* button = child<QPushButton>(&dialog, "BitBtnContinuar");
        auto* list = child<QListWidget>(&dialog, "ListBox1");
        // Tab from the button moves to the combo: the combo comes right after the button in the
        // focus chain.
        QCOMPARE(button->nextInFocusChain(), static_cast<QWidget*>(combo));
        // Sorting stays off, so ListBox1 keeps the slots in the order the document gives them.
        QVERIFY(!list->isSortingEnabled());
    }

    void showsTheFirstTemplateWithItsSlotsInDocumentOrder()
    {
        auto dialog = shownDialog();
        auto* combo = child<QComboBox>(dialog.get(), "ComboBoxPlantilla");
        // Codes are listed as written, blanks included; for A only slots 1 and 3 appear, skipping
        // B's slot 2 between them, slot 5 coded "C" and the row that has a single dato.
        QCOMPARE(entries(combo), QStringList({"A", "B", " C "}));
        QCOMPARE(combo->currentText(), QString("A"));
        QCOMPARE(shownTemplate(dialog.get()), QStringList({"Mañanas", "01/09/2025", "30/06/2026"}));
        QCOMPARE(items(child<QListWidget>(dialog.get(), "ListBox1")), QStringList({"Primera A", "Segunda A"}));
    }

    void pickingAndTypingFollowTheComboText()
    {
        auto dialog = shownDialog();
        auto* combo = child<QComboBox>(dialog.get(), "ComboBoxPlantilla");
        auto* list = child<QListWidget>(dialog.get(), "ListBox1");

        // Setting the index goes through the same change handling that a pick from the drop-down
        // list triggers.
        combo->setCurrentIndex(1);  // as a pick from the drop-down list does
        QCOMPARE(shownTemplate(dialog.get()), QStringList({"Tardes", "15/09/2025", "19/06/2026"}));
        QCOMPARE(items(list), QStringList({"Primera B"}));

        // The line edit is cleared and then typed into key by key, so the labels follow the edit
        // text rather than the current index; "X" matches no code, giving "-" three times and an
        // empty list.
        combo->lineEdit()->clear();
        QTest::keyClicks(combo->lineEdit(), "X");
        QCOMPARE(shownTemplate(dialog.get()), QStringList({"-", "-", "-"}));
        QVERIFY(items(list).isEmpty());

        combo->lineEdit()->clear();
        QTest::keyClicks(combo->lineEdit(), "A");
        QCOMPARE(shownTemplate(dialog.get()), QStringList({"Mañanas", "01/09/2025", "30/06/2026"}));
        QCOMPARE(items(list), QStringList({"Primera A", "Segunda A"}));
        QCOMPARE(entries(combo), QStringList({"A", "B", " C "}));  // typed text is never added
    }

    void aCodeWithBlanksIsShownWithThemAndReturnedWithout()
    {
        auto dialog = shownDialog();
        auto* combo = child<QComboBox>(dialog.get(), "ComboBoxPlantilla");
        combo->setCurrentIndex(2);
        QCOMPARE(combo->currentText(), QString(" C "));
        QCOMPARE(shownTemplate(dialog.get()), QStringList({" Con blancos ", "x", "y"}));
        // Only the slot written with the same blanks; the step, comparing trimmed codes, converts both.
        QCOMPARE(items(child<QListWidget>(dialog.get(), "ListBox1")), QStringList({"Tramo C"}));
        // Closing by the close box still records a choice, and it comes back trimmed: " C "
        // becomes "C".
        dialog->close();
        QCOMPARE(dialog->plantillaElegida(), QString("C"));
    }

    void everyWayOfClosingYieldsTheCodeOnDisplay_data()
    {
        // The rows pick how the dialog is closed: the close box, a mouse click on Continuar, or
        // Return in the combo's line edit.
        QTest::addColumn<QString>("how");
        QTest::newRow("close box") << "close";
        QTest::newRow("Continuar") << "click";
        QTest::newRow("Enter") << "enter";
    }

    void everyWayOfClosingYieldsTheCodeOnDisplay()
    {
        QFETCH(QString, how);
        auto dialog = shownDialog();
        auto* combo = child<QComboBox>(dialog.get(), "ComboBoxPlantilla");
        combo->setCurrentIndex(1);
        QTest::keyClick(dialog.get(), Qt::Key_Escape);  // no way to cancel
        QVERIFY(dialog->isVisible());
        // Nothing is chosen while the dialog stays open; plantillaElegida is filled only as it
        // closes.
        QVERIFY(dialog->plantillaElegida().isEmpty());
        if (how == "close")
            dialog->close();
        else if (how == "click")
            QTest::mouseClick(child<QPushButton>(dialog.get(), "BitBtnContinuar"), Qt::LeftButton);
        else
            QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->plantillaElegida(), QString("B"));
        // Only the close box leaves the result Rejected; the button and Return accept, yet all
        // three give back the code "B".
        QCOMPARE(dialog->result(), how == "close" ? int(QDialog::Rejected) : int(QDialog::Accepted));
    }

    void repeatedCodesAndASingleSlot()
    {
        // Two templates share the code "A": both stay as combo entries, the labels are expected to
        // show the second one, "Segunda", and ListBox1 is expected to stay empty even though the
        // one slot carries code A.
        auto dialog = shownDialog(R"(<SERVICIO><BLOQUE_DATOS>
<grupo_datos seq="JORNADAS_ESCOLARES">
  <grupo_datos><dato>A</dato><dato>Primera</dato><dato>1</dato><dato>2</dato></grupo_datos>
  <grupo_datos><dato>A</dato><dato>Segunda</dato><dato>3</dato><dato>4</dato></grupo_datos>
</grupo_datos>
<grupo_datos seq="TRAMOS_HORARIOS">
  <grupo_datos><dato>1</dato><dato>Única</dato><dato>480</dato><dato>535</dato><dato>A</dato></grupo_datos>
</grupo_datos>
</BLOQUE_DATOS></SERVICIO>)");
        QCOMPARE(entries(child<QComboBox>(dialog.get(), "ComboBoxPlantilla")), QStringList({"A", "A"}));
        QCOMPARE(shownTemplate(dialog.get()), QStringList({"Segunda", "3", "4"}));
        QVERIFY(items(child<QListWidget>(dialog.get(), "ListBox1")).isEmpty());
    }

    // "Jornada reducida de junio" does not fit 120 pixels: one line cut with "…", nothing drawn below
    // it, and the whole name in the tooltip and the text.
    void aLongTemplateNameStaysOnOneLine()
    {
        auto dialog = shownDialog(R"(<?xml version="1.0" encoding="UTF-8"?>
<SERVICIO><BLOQUE_DATOS><grupo_datos seq="JORNADAS_ESCOLARES">
  <grupo_datos><dato>4712</dato><dato>Jornada reducida de junio</dato><dato>01/06/2026</dato><dato>19/06/2026</dato></grupo_datos>
  <grupo_datos><dato>4711</dato><dato>Ordinaria</dato><dato>01/09/2025</dato><dato>31/05/2026</dato></grupo_datos>
</grupo_datos></BLOQUE_DATOS></SERVICIO>
)");
        auto* name = child<QLabel>(dialog.get(), "LabelNombre");
        QCOMPARE(name->text(), QStringLiteral("Jornada reducida de junio"));
        QCOMPARE(name->toolTip(), QStringLiteral("Jornada reducida de junio"));
        QCOMPARE(name->size(), QSize(120, 23));
        QVERIFY(name->fontMetrics().horizontalAdvance(name->text()) > name->width());  // the case is real

        // grab renders the label into a pixmap; inked counts pixels with red above 100 and green
        // below 60, which matches the 128,0,0 label colour, over rows top to bottom minus one
        // across the full width; more than 50 in the first line proves text was drawn, and zero
        // below it proves no second line peeks in.
        const QImage image = name->grab().toImage();
        const int lineHeight = name->fontMetrics().height();
        const auto inked = [&](int top, int bottom) {
            int count = 0;
            for (int y = top; y < bottom; ++y)
                for (int x = 0; x < image.width(); ++x)
                    count += image.pixelColor(x, y).red() > 100 && image.pixelColor(x, y).green() < 60;
            return count;
        };
        QVERIFY2(inked(0, lineHeight) > 50, "the first line is drawn");
        QCOMPARE(inked(lineHeight, image.height()), 0);  // no sliced top of a second line

        auto* combo = child<QComboBox>(dialog.get(), "ComboBoxPlantilla");
        // An unknown code resets the name to "-" and clears the tooltip, so no stale full name is
        // left behind.
        combo->setEditText("nada");
        QCOMPARE(name->text(), QStringLiteral("-"));
        QVERIFY(name->toolTip().isEmpty());
    }

    void f1AsksForTheTemplateTopic()
    {
        auto dialog = shownDialog();
        QSignalSpy help(dialog.get(), &TPlantillas::helpRequested);
        // F1 on the button must emit helpRequested exactly once, with a context id that
        // HelpWindow::pageForContext maps to plantillas.html.
        QTest::keyClick(child<QPushButton>(dialog.get(), "BitBtnContinuar"), Qt::Key_F1);
        QCOMPARE(help.count(), 1);
        QCOMPARE(shell::HelpWindow::pageForContext(help.at(0).at(0).toInt()), QStringLiteral("plantillas.html"));
    }

    void chooserShowsTheDialogModallyAndReturnsTheTrimmedCode_data()
    {
        // pick is the combo index, typed an optional edit text that replaces it, and code the
        // expected return; in the third row the leading spaces and the tab are trimmed to "Ñu",
        // and an unknown code is still returned, compared byte for byte.
        QTest::addColumn<int>("pick");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("code");
        QTest::newRow("B by the close box") << 1 << "" << QByteArray("B");
        QTest::newRow("code with blanks") << 2 << "" << QByteArray("C");
        QTest::newRow("typed, unknown") << 0 << "  Ñu\t" << QByteArray("Ñu");
    }

    void chooserShowsTheDialogModallyAndReturnsTheTrimmedCode()
    {
        QFETCH(int, pick);
        QFETCH(QString, typed);
        QFETCH(QByteArray, code);
        const inbound::TimeTemplates document = offered();
        bool answered = false;
        int helpTopic = 0;
        // Answer the modal dialog from the event loop; a watchdog closes it if the answer never comes.
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            // chooseTemplate blocks in the dialog's own modal loop; this timer keeps firing inside
            // that loop, finds the TPlantillas as the active modal widget, and answers it once,
            // guarded by answered.
            auto* dialog = qobject_cast<TPlantillas*>(QApplication::activeModalWidget());
            if (!dialog || answered)
                return;
            answered = true;
            // Posted with a zero-time timer on the dialog as context, so the poll slot returns
            // first and the step is dropped if the dialog is destroyed before it runs; the locals
            // captured by reference outlive it because chooseTemplate returns only once the dialog
            // has closed.
            QTimer::singleShot(0, dialog, [&, dialog] {
                auto* combo = child<QComboBox>(dialog, "ComboBoxPlantilla");
                combo->setCurrentIndex(pick);
                if (!typed.isEmpty())
                    combo->setEditText(typed);
                // F1 on the combo must reach the chooser's help handler, which stores the topic
                // that is compared with templateHelpContext below.
                QTest::keyClick(combo, Qt::Key_F1);
                dialog->close();
            });
        });
        poll.start();
        // A ten-second fallback closes whatever modal widget is still open, so a missing answer
        // fails the checks below instead of hanging the run.
        QTimer::singleShot(10000, this, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        QWidget owner;
        shell::DialogTemplateChooser chooser(&owner);
        chooser.setHelpHandler([&](int topic) { helpTopic = topic; });
        const std::string chosen = chooser.chooseTemplate(document);
        // answered shows that the dialog really appeared as the active modal widget before
        // chooseTemplate returned.
        QVERIFY(answered);
        QCOMPARE(QByteArray::fromStdString(chosen), code);
        QCOMPARE(helpTopic, shell::templateHelpContext);
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs every private slot; the moc
// include is required because this Q_OBJECT class is declared in the .cpp itself.
QTEST_MAIN(TimeTemplateDialogTest)
#include "time_template_dialog_test.moc"
