// The earlier window's page fetch against a service that cannot be reached: two
// attempts, then the question with OK and Retry after every further failure; OK
// lets the action go on with an empty picture address. And a code already in the
// history may be drawn again.
#include "platform/ModalResult.h"
#include "tests/early-viewer/EarlyViewerFixture.h"

namespace {

// Fixture for tests that count page fetches. NumberCodes and AnswerInTurn only install callbacks,
// so a test calls them before the action they are to observe. Both callbacks capture this and
// write to the two members below.
class EarlyFetchTest : public EarlyViewerTest {
protected:
    // Codes code01, code02 ... in turn.
    void NumberCodes()
    {
        // The increment comes before the formatting, so the first draw gives code01, and the
        // number in a code tells how many draws were made.
        drawCode = [this] { return QStringLiteral("code%1").arg(++drawn, 2, 10, QChar(u'0')); };
    }

    // Answers with the captions in order, noting the page fetches made at each question.
    void AnswerInTurn(const QStringList &captions)
    {
        // The count is read inside the callback, while the question is being answered, and not
        // when the answers are set up here.
        for (const QString &caption : captions)
            AnswerByPressing(caption, [this](QWidget *) { fetchesAtQuestion.append(service->TotalHits()); });
    }

    int drawn = 0;
    // Running totals, not differences: an entry includes the fetches made before earlier
    // questions.
    QList<int> fetchesAtQuestion;
};

TEST_F(EarlyFetchTest, GenerateAsksAfterTheSecondFailedFetchAndOkGoesOnWithAnEmptyAddress)
{
    TakeServiceDown();
    early::TForm1 &w = Open();
    NumberCodes();
    AnswerInTurn({"Ok"});
    ASSERT_TRUE(Act([&] { return w.GenerateNew(); }));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(answerer.Seen(), 1);
    EXPECT_EQ(fetchesAtQuestion, QList<int>{2}) << "asked after the second attempt, not the fifth";
    const QString question = answerer.LastText();
    EXPECT_TRUE(question.startsWith("A issue occured|")) << question.toStdString();
    EXPECT_TRUE(question.contains("|We can not connect to the lightshot servers. Mabye check your internet connection?"))
        << question.toStdString();
    // One hit on each code proves that the second attempt did not fetch the first page again. Only
    // code02 then reaches the history.
    EXPECT_EQ(service->Hits("code01"), 1) << "the second attempt draws a new code";
    EXPECT_EQ(service->Hits("code02"), 1);
    EXPECT_EQ(History(), QStringList{"code02"}) << "one code, the last one tried";
    EXPECT_EQ(w.TipIn->text(), "File not avalabile on server.");
    EXPECT_FALSE(w.exx->isHidden());
    EXPECT_FALSE(PictureShown());
    // The two page fetches make up the whole total; a picture request would raise it to 3.
    EXPECT_EQ(service->TotalHits(), 2) << "nothing is downloaded for an empty address";
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(EarlyFetchTest, RetryTriesOnceMoreAndAsksAgainAfterEveryFurtherFailure)
{
    TakeServiceDown();
    early::TForm1 &w = Open();
    NumberCodes();
    AnswerInTurn({"Retry", "Retry", "Ok"});
    ASSERT_TRUE(Act([&] { return w.GenerateNew(); }));
    ASSERT_TRUE(WaitIdle());
    // Two automatic attempts lead to the first question, then each Retry buys a single fetch: 2,
    // 3, 4. Ok therefore goes on with the fourth code drawn.
    EXPECT_EQ(fetchesAtQuestion, (QList<int>{2, 3, 4}));
    EXPECT_EQ(History(), QStringList{"code04"});
    EXPECT_EQ(w.TipIn->text(), "File not avalabile on server.");
}

TEST_F(EarlyFetchTest, RetryAfterTheServiceIsBackShowsThePicture)
{
    service->RoutePicture("img/back.png", testsvc::PngBytes(6, 4));
    const QString picture = PictureUrl("img/back.png");
    // The page handler reads this flag through a reference while the answer callback changes it;
    // being atomic, it stays well defined even if the two run on different threads.
    std::atomic<bool> down{true};
    service->SetPageFallback([&down, picture](const QString &) {
        return down ? testsvc::Reply(500, "down") : testsvc::Reply(200, testsvc::PageFor(picture));
    });
    early::TForm1 &w = Open();
    NumberCodes();
    // code01 and code02 get the 500 reply, the flag drops at the question, and the retry draws
    // code03, which gets a page naming the picture.
    AnswerByPressing("Retry", [&](QWidget *) { down = false; });
    ASSERT_TRUE(Act([&] { return w.GenerateNew(); }));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(answerer.Seen(), 1);
    EXPECT_EQ(History(), QStringList{"code03"});
    EXPECT_TRUE(PictureShown());
    EXPECT_TRUE(w.InfoPn->isHidden());
}

// With OK on the question every other action goes on with the empty address too.
TEST_F(EarlyFetchTest, OkLeavesSaveReloadAndWebWithAnEmptyAddress)
{
    TakeServiceDown();
    early::TForm1 &w = Open();
    // Set directly instead of through Generate, so the three actions below all fetch this one code
    // and its hits can be counted together.
    glim::currentid = "abc123";

    AnswerInTurn({"Ok", "Ok", "Ok"});
    ASSERT_TRUE(Act([&] { return w.BtSaveClick(); }));
    EXPECT_EQ(w.ai_1->text(), "A problem occured!");
    EXPECT_EQ(w.ai_2->text(), "The file could not be saved to your downloads folder!");
    EXPECT_FALSE(w.Notif->isHidden());

    ASSERT_TRUE(Act([&] { return w.BtWebClick(); }));
    EXPECT_TRUE(opened.isEmpty()) << "an empty address is not handed to the desktop";

    ASSERT_TRUE(Act([&] { return w.BtReloadClick(); }));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(w.TipIn->text(), "File not avalabile on server.");
    EXPECT_TRUE(History().isEmpty()) << "Reload adds nothing";
    // The totals rise by two per action, so the number of failed attempts starts afresh with Save,
    // Web and Reload.
    EXPECT_EQ(fetchesAtQuestion, (QList<int>{2, 4, 6})) << "each action tries its page twice";
    EXPECT_EQ(service->Hits("abc123"), 6);
}

TEST_F(EarlyFetchTest, ACodeInTheHistoryMayBeDrawnAgain)
{
    service->RoutePicture("img/seen.png", testsvc::PngBytes(5, 5));
    service->RoutePage("seen01", PictureUrl("img/seen.png"));
    early::TForm1 &w = Open();
    w.itemhistory->addItem("seen01");
    // The draw can return nothing else, so the second history entry can only come from accepting a
    // code that is already listed.
    drawCode = [] { return QStringLiteral("seen01"); };
    ASSERT_TRUE(Act([&] { return w.GenerateNew(); }));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(History(), (QStringList{"seen01", "seen01"}));
    EXPECT_EQ(service->Hits("seen01"), 1) << "drawn once and fetched, not skipped";
    EXPECT_TRUE(PictureShown());
}

} // namespace
