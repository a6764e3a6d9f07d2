// SPDX-License-Identifier: MIT
// A long conversion in the window: it runs while the window paints but takes
// no input, shows its progress dialog only once the run counts as long, and
// stops on Cancel or on closing the window, leaving the output as it was. The
// conversion is held at a gate and the long-run clock is the test's, so
// nothing here depends on how fast the machine is.
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "conversion_progress_dialog.h"
#include "conversion_run.h"
#include "dialog_driver.h"
#include "fixtures.h"
#include "form1.h"
#include "modal_script.h"
#include "qt_printers.h"
#include "testsupport/gate.h"

namespace qtwindow {

namespace {

// Counts the paint events a widget receives.
class TPaintCounter : public QObject {
 public:
  explicit TPaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int Count() const { return count_; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count_;
    return false;
  }

 private:
  int count_ = 0;
};

class LongRun : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) files.Jpeg(name, {320, 240});
    files.File("out.pdf", "an older document");
    // The clock is the test's: the run counts as long when the test says.
    runSeams.StartLongRunClock = [this](std::function<void()> passed) {
      passLongRunClock = std::move(passed);
      if (whileRunning) QTimer::singleShot(0, &form, whileRunning);
    };
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    TModalScript()
        .Then<QFileDialog>("the open-picture dialog",
                           [&](QFileDialog* d) {
                             ChooseFiles(d, files.Dir(), {"a.jpg", "b.jpg", "c.jpg"});
                           })
        .Run([&] { QTest::mouseClick(form.Button1, Qt::LeftButton); });
    ASSERT_EQ(form.ListBox1->count(), 3);
    form.ListBox1->setCurrentRow(0);
    folderBefore = files.Dir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }

  void TearDown() override { gate.Open(); }

  // The run halts on the converting thread after its first page, with the
  // document half written beside the output.
  void HoldAfterFirstPage() {
    runSeams.AfterProgress = [this](const pdfassembly::TConvertProgress& progress) {
      if (progress.PagesWritten == 1) gate.PassWithin(kGateLimit);
    };
  }

  // The first steps of converting: out.pdf named in the save dialog, and its
  // replacement confirmed. A test adds the windows it expects after them.
  TModalScript ConvertToOutput() {
    TModalScript script;
    script.Then<QFileDialog>("the save dialog", [this](QFileDialog* d) { TypeAndAccept(d, files.Path("out.pdf")); })
        .Then<QMessageBox>("the question whether to replace the file",
                           [](QMessageBox* question) { Press(question, QMessageBox::Yes); });
    return script;
  }

  void Convert(TModalScript& script) {
    script.Run([&] { QTest::mouseClick(form.Button3, Qt::LeftButton); });
  }

  void ExpectOutputAndWindowAsBefore() {
    EXPECT_EQ(files.Contents("out.pdf"), "an older document");
    EXPECT_EQ(files.Dir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), folderBefore);
    EXPECT_EQ(form.ListBox1->count(), 3);
    EXPECT_TRUE(form.Button2->isEnabled());
    EXPECT_TRUE(form.Button3->isEnabled());
  }

  TFixtureFolder files;
  // The run's seams, read as each run starts.
  windowlogic::TConversionRunSeams runSeams;
  TForm1 form{nullptr, &runSeams};
  testsupport::TGate gate;
  QStringList folderBefore;
  // Run on the interface thread once the run has started.
  std::function<void()> whileRunning;
  std::function<void()> passLongRunClock;
};

TEST_F(LongRun, ShowsProgressOnlyPastTheClockAndCancelLeavesTheOutputAsItWas) {
  HoldAfterFirstPage();
  int shapeBeforeDialog = -1;
  whileRunning = [&] {
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.Reached(); }));
    // Held mid-run, before the clock passes: nothing new is shown.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(form.findChildren<TConversionProgressDialog*>().isEmpty() ||
                !form.findChild<TConversionProgressDialog*>()->isVisible());
    shapeBeforeDialog = QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape() : -1;
    passLongRunClock();
  };

  TModalScript script = ConvertToOutput();
  script.Then<TConversionProgressDialog>("the progress dialog", [&](TConversionProgressDialog* dialog) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    EXPECT_TRUE(dialog->isModal());
    // The first page's report reaches the dialog through the event queue.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->ProgressLabel()->text().startsWith("1 / 3 sehife, "); }))
        << dialog->ProgressLabel()->text().toStdString();
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
    gate.Open();
  });
  // An outcome box would stay open after the last step and fail the script.
  Convert(script);

  EXPECT_EQ(shapeBeforeDialog, Qt::WaitCursor);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  ExpectOutputAndWindowAsBefore();
}

TEST_F(LongRun, WindowPaintsButTakesNoInputMeanwhile) {
  runSeams.BeforeConverting = [this] { gate.PassWithin(kGateLimit); };
  TPaintCounter paints(form.ListBox1->viewport());
  whileRunning = [&] {
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.Reached(); }));
    const int before = paints.Count();
    form.ListBox1->viewport()->update();
    EXPECT_TRUE(QTest::qWaitFor([&] { return paints.Count() > before; })) << "no paint while converting";
    // "Sil" with an entry selected, and keys on the list: nothing changes.
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    QTest::keyClick(form.ListBox1, Qt::Key_Down);
    EXPECT_EQ(form.ListBox1->count(), 3);
    EXPECT_EQ(form.ListBox1->currentRow(), 0);
    gate.Open();
  };

  TModalScript script = ConvertToOutput();
  script.Then<QMessageBox>("the outcome box", [](QMessageBox* box) {
    EXPECT_EQ(box->text(), "\rUgurla cevrildi !");
    Press(box, QMessageBox::Ok);
  });
  Convert(script);

  EXPECT_EQ(PdfPageCount(files.Path("out.pdf")), 3);
  // Input reaches the window again.
  QTest::mouseClick(form.Button2, Qt::LeftButton);
  EXPECT_EQ(form.ListBox1->count(), 2);
}

TEST_F(LongRun, ClosingTheWindowStopsTheRunAndClosesOnceItHasEnded) {
  HoldAfterFirstPage();
  bool openWhileRunning = false;
  whileRunning = [&] {
    ASSERT_TRUE(QTest::qWaitFor([&] { return gate.Reached(); }));
    form.close();
    openWhileRunning = form.isVisible();
    gate.Open();
  };

  TModalScript script = ConvertToOutput();  // and no outcome box
  Convert(script);

  EXPECT_TRUE(openWhileRunning);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(files.Contents("out.pdf"), "an older document");
  EXPECT_EQ(files.Dir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), folderBefore);
}

TEST_F(LongRun, RunEndingBeforeTheClockShowsOnlyItsOutcome) {
  TModalScript script = ConvertToOutput();
  script.Then<QMessageBox>("the outcome box", [](QMessageBox* box) { Press(box, QMessageBox::Ok); });
  Convert(script);
  ASSERT_TRUE(passLongRunClock);

  // The clock passing after the run has ended shows nothing.
  passLongRunClock();
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(form.findChildren<TConversionProgressDialog*>().isEmpty());
  EXPECT_EQ(PdfPageCount(files.Path("out.pdf")), 3);
}

}  // namespace

}  // namespace qtwindow
