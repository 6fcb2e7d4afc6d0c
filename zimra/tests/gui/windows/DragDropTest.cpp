// Drag and drop: the source operation and the drop target of a window. GTK's drag loop answers only real
// pointer input, which Xvfb does not produce here: the loop itself is stood in for by a subclass, and the
// target's steps are driven the way its wx handlers drive them.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <wx/frame.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>

#include <string>
#include <utility>
#include <vector>

#include "WindowTestSupport.h"
#include "testsupport/RunTool.h"
#include "zimra/CConstArray.h"
#include "zimra/CError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/Cast.h"
#include "zimra/StringConversion.h"
#include "zimra/gui/CFrameWindow.h"
#include "zimra/gui/wx/CDragDrop.h"
#include "zimra/posix/CMultiFormatDataToDataObject.h"

namespace zimra::gui::test {
namespace {

using Log = std::vector<std::string>;

// xdotool presses the button at (100, 100) and moves the pointer in steps to (470, 110) before letting
// go; 0 when it could not be started.
pid_t startPointerDrag() {
    std::vector<std::string> steps = {"xdotool",   "mousemove", "100",       "100", "mousedown", "1",
                                      "sleep",     "0.2",       "mousemove", "110", "105",       "sleep",
                                      "0.2",       "mousemove", "250",       "100", "sleep",     "0.2",
                                      "mousemove", "450",       "105",       "sleep", "0.3",     "mousemove",
                                      "470",       "110",       "sleep",     "0.5", "mouseup",   "1"};
    std::vector<char*> argv;
    for (std::string& step : steps)
        argv.push_back(step.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) == 0 ? pid : 0;
}

std::string dndUtf8(const String& text) {
    return toUtf8Text(text);
}

// Dragged data: a list of URIs.
class CUriListData : public CObject, public virtual IMultiFormatData {
public:
    // An enumeration walks an array it does not hold: the data keeps its arrays.
    explicit CUriListData(std::vector<std::string> uris) : uris(std::move(uris)) {
        names->add(PC<IBase>(P<IBase>(String("stringEnum").getPointer())));
        for (const std::string& uri : this->uris)
            list->add(PC<IBase>(P<IBase>(fromUTF8(uri).getPointer())));
    }
    String getContentType() override { return String("multipleURIs"); }
    bool hasFormat(const String& name) override { return dndUtf8(name) == "stringEnum"; }
    P<IConstEnum> getFormats() override { return names->createEnum(); }
    P<IBase> getData(const String& name) override {
        if (!hasFormat(name))
            return nullptr;
        return P<IBase>(list->createEnum().get());
    }

private:
    std::vector<std::string> uris;
    P<CConstArray> names = create<CConstArray>();
    P<CConstArray> list = create<CConstArray>();
};

// Payloads as another program's drop delivers them.
class CDroppedPayloads : public CObject, public virtual posix::IMimeData {
public:
    CDroppedPayloads(std::string format, std::string bytes) : format(std::move(format)), bytes(std::move(bytes)) {}
    int32_t getFormatCount() override { return 1; }
    String getFormat(int32_t) override { return fromUTF8(format); }
    P<IMemoryBlock> getData(const String& name) override {
        if (dndUtf8(name) != format)
            return nullptr;
        return create<CMemoryBlock>(static_cast<int32_t>(bytes.size()), bytes.data());
    }

private:
    std::string format;
    std::string bytes;
};

class CSourceLog : public CObject, public virtual IDragDropSourceListener {
public:
    CSourceLog(Log& log, std::string tag) : log(log), tag(std::move(tag)) {}
    void onDragFeedback(IDragDropOperation* operation) override {
        log.push_back(tag + " feedback " + std::to_string(operation->getEffect()));
    }
    void onDragFinished(IDragDropOperation* operation) override {
        log.push_back(tag + " finished " + std::to_string(operation->getEffect()) +
                      (operation->isFinished() ? " done" : " running"));
    }

private:
    Log& log;
    std::string tag;
};

// Stands in for GTK's drag loop: reports feedback the way wx does, then the drop's result.
class CScriptedDrag : public wx::CDragDropOperation {
public:
    CScriptedDrag(const P<IMultiFormatData>& data, int32_t allowed, std::vector<wxDragResult> feedback,
                  wxDragResult result, wxWindow* origin)
        : CDragDropOperation(data, 0, allowed, origin), feedback(std::move(feedback)), result(result) {}
    std::vector<std::string> offered;
    std::string uriListPayload;
    bool runningDuringDrag = false;
    bool finishedDuringDrag = true;
    int flags = -1;

protected:
    wxDragResult runDrag(wxDataObject& object, wxWindow*, int dragFlags) override {
        flags = dragFlags;
        runningDuringDrag = getRunning() == this;
        finishedDuringDrag = isFinished();
        std::vector<wxDataFormat> formats(object.GetFormatCount());
        object.GetAllFormats(formats.data());
        for (const wxDataFormat& format : formats)
            offered.emplace_back(format.GetId().utf8_str().data());
        const wxDataFormat uriList("text/uri-list");
        std::string bytes(object.GetDataSize(uriList), '\0');
        if (object.GetDataHere(uriList, bytes.data()))
            uriListPayload = bytes;
        for (const wxDragResult step : feedback)
            giveFeedback(wx::effectOfDragResult(step));
        return result;
    }

private:
    std::vector<wxDragResult> feedback;
    wxDragResult result;
};

TEST(CDragDropOperation, OffersTheDataAndTellsItsListenersTheFeedbackAndTheEnd) {
    Log log;
    auto* origin = new wxFrame(nullptr, wxID_ANY, "origin");
    auto data = create<CUriListData>(std::vector<std::string>{"file:///tmp/a b.iso", "file:///tmp/c.iso"});
    auto drag = create<CScriptedDrag>(P<IMultiFormatData>(data.get()), 3,
                                      std::vector<wxDragResult>{wxDragCopy, wxDragMove}, wxDragMove, origin);
    auto first = create<CSourceLog>(log, "first");
    drag->addListener(first);
    CSourceLog second(log, "second");
    drag->addFrailListener(&second);
    EXPECT_FALSE(drag->isStarted());
    drag->start();
    EXPECT_TRUE(drag->isStarted());
    EXPECT_TRUE(drag->isFinished());
    EXPECT_TRUE(drag->runningDuringDrag);
    EXPECT_FALSE(drag->finishedDuringDrag);
    EXPECT_EQ(wx::CDragDropOperation::getRunning(), nullptr);
    EXPECT_EQ(drag->flags, wxDrag_AllowMove);
    EXPECT_EQ(drag->getEffect(), 2);
    EXPECT_EQ(log, (Log{"second feedback 1", "first feedback 1", "second feedback 2", "first feedback 2",
                        "second finished 2 done", "first finished 2 done"}));
    ASSERT_FALSE(drag->offered.empty());
    EXPECT_EQ(drag->offered.front(), "text/uri-list");
    EXPECT_EQ(drag->uriListPayload, "file:///tmp/a%20b.iso\r\nfile:///tmp/c.iso\r\n");
    // An operation runs once.
    EXPECT_THROW(drag->start(), CError);
    EXPECT_EQ(log.size(), 6u);
    origin->Destroy();
    pump();
}

TEST(CDragDropOperation, KeepsOnlySingleEffectsTheSourceAllows) {
    Log log;
    auto data = P<IMultiFormatData>(create<CUriListData>(std::vector<std::string>{"file:///tmp/x"}).get());
    auto* origin = new wxFrame(nullptr, wxID_ANY, "origin");
    // Copy only: wx is told so; a move reported by the target does not count.
    auto copyOnly = create<CScriptedDrag>(data, 1, std::vector<wxDragResult>{}, wxDragMove, origin);
    copyOnly->start();
    EXPECT_EQ(copyOnly->flags, wxDrag_CopyOnly);
    EXPECT_EQ(copyOnly->getEffect(), 0);
    // Without listeners the feedback is only kept; a cancelled drag ends with no effect.
    auto cancelled = create<CScriptedDrag>(data, 7, std::vector<wxDragResult>{wxDragLink}, wxDragCancel, origin);
    cancelled->start();
    EXPECT_EQ(cancelled->getEffect(), 0);
    auto error = create<CScriptedDrag>(data, 7, std::vector<wxDragResult>{}, wxDragError, origin);
    error->start();
    EXPECT_EQ(error->getEffect(), 0);
    EXPECT_TRUE(error->isFinished());
    origin->Destroy();
    pump();
}

TEST(CDragDropOperation, ADragAskedForWithoutAPressedButtonEndsAtOnce) {
    Log log;
    auto* origin = new wxFrame(nullptr, wxID_ANY, "origin");
    origin->Show();
    pump(50);
    const P<IWindowSystem> system = CGlobalObjFactory::get<IWindowSystem>();
    const P<IDragDropOperation> drag = system->createDragDropOperation(
        P<IMultiFormatData>(create<CUriListData>(std::vector<std::string>{"file:///tmp/x"}).get()), 0, 1);
    drag->addListener(create<CSourceLog>(log, "only"));
    drag->start();
    EXPECT_TRUE(drag->isFinished());
    EXPECT_EQ(drag->getEffect(), 0);
    EXPECT_EQ(log, Log{"only finished 0 done"});
    origin->Destroy();
    pump();
}

class CFileLog : public CObject, public virtual IFileDropListener {
public:
    explicit CFileLog(Log& log) : log(log) {}
    void filesDropped(IFileDropEvent* event) override {
        std::string line = "files at " + std::to_string(event->getPosition().x) + "," +
                           std::to_string(event->getPosition().y);
        for (const String& file : event->getFiles())
            line += " " + dndUtf8(file);
        log.push_back(line);
    }

private:
    Log& log;
};

class CTargetLog : public CObject, public virtual IDragDropListener {
public:
    CTargetLog(Log& log, int32_t accepted) : log(log), accepted(accepted) {}
    int32_t getAcceptedEffects(IDragDropTargetEvent*) override { return accepted; }
    void dragEnter(IDragDropTargetEvent* event) override { record("enter", event); }
    void dragOver(IDragDropTargetEvent* event) override { record("over", event); }
    void dragLeave(IDragDropTargetEvent* event) override { record("leave", event); }
    void drop(IDragDropTargetEvent* event) override { record("drop", event); }

private:
    void record(const char* what, IDragDropTargetEvent* event) {
        auto* data = cast<IMultiFormatData>(event->getData().get());
        log.push_back(std::string(what) + " " + std::to_string(event->getEffect()) + " at " +
                      std::to_string(event->getPosition().x) + " " + (data ? dndUtf8(data->getContentType()) : "-"));
    }
    Log& log;
    int32_t accepted;
};

TEST(CDropTarget, FilesGoToTheFileListenersAndAnyDropToTheDragDropListener) {
    Log log;
    auto frame = create<CFrameWindow>(0, String("target"), false, nullptr, nullptr, nullptr);
    auto files = create<CFileLog>(log);
    frame->addFileDropListener(P<IFileDropListener>(files.get()));
    wxWindow* handle = frame->getCoreWindow()->getNativeWindow();
    auto* core = dynamic_cast<wx::CCoreWindow*>(frame->getCoreWindow().get());
    EXPECT_EQ(handle->GetDropTarget(), nullptr);

    frame->setAcceptFiles(true);
    wx::CDropTarget* target = core->getDropTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(handle->GetDropTarget(), target);
    // Out of order: nothing happens.
    EXPECT_EQ(target->over(CPoint(1, 1), 7, false, false), 0);
    target->leave();
    EXPECT_EQ(target->enter(CPoint(5, 6), 7, {"text/uri-list"}, false, false), 1);
    EXPECT_EQ(target->over(CPoint(7, 8), 7, false, false), 1);
    const P<posix::IMimeData> dropped(
        create<CDroppedPayloads>("text/uri-list", "file:///tmp/x.iso\r\nhttp://example.org/\r\nfile:///tmp/y\r\n").get());
    EXPECT_EQ(target->drop(CPoint(9, 10), 7, dropped, false, false), 1);
    EXPECT_EQ(log, Log{"files at 9,10 file:///tmp/x.iso file:///tmp/y"});
    // A source that does not allow copying is refused.
    log.clear();
    EXPECT_EQ(target->enter(CPoint(5, 6), 2, {"text/uri-list"}, false, false), 0);
    EXPECT_EQ(target->drop(CPoint(5, 6), 2, dropped, false, false), 0);
    EXPECT_TRUE(log.empty());

    // With a drag-drop listener every drop goes to it; the effect follows the keys.
    auto listener = create<CTargetLog>(log, 7);
    frame->setDragDropListener(P<IDragDropListener>(listener.get()));
    EXPECT_EQ(core->getDropTarget(), target);
    EXPECT_EQ(target->enter(CPoint(3, 0), 7, {"text/uri-list"}, false, false), 2);
    EXPECT_EQ(target->over(CPoint(4, 0), 7, true, false), 1);
    EXPECT_EQ(target->over(CPoint(5, 0), 7, true, true), 4);
    EXPECT_EQ(target->over(CPoint(6, 0), 5, false, false), 1);
    EXPECT_EQ(target->drop(CPoint(7, 0), 7, dropped, false, false), 2);
    // Before the drop only the kind of data is known: the list itself arrives with the drop.
    EXPECT_EQ(log, (Log{"enter 2 at 3 multipleURIs", "over 1 at 4 multipleURIs", "over 4 at 5 multipleURIs",
                        "over 1 at 6 multipleURIs", "drop 2 at 7 multipleURIs"}));
    log.clear();
    target->enter(CPoint(1, 1), 7, {}, false, false);
    target->leave();
    EXPECT_EQ(log, (Log{"enter 2 at 1 ", "leave 2 at 1 "}));

    // Neither files nor a listener: the window takes no drops.
    frame->setDragDropListener(nullptr);
    frame->setAcceptFiles(false);
    EXPECT_EQ(core->getDropTarget(), nullptr);
    EXPECT_EQ(handle->GetDropTarget(), nullptr);
    frame->dispose();
    pump();
}

TEST(CDropTarget, ADragFromThisProcessShowsItsDataFromTheStart) {
    Log log;
    auto frame = create<CFrameWindow>(0, String("target"), false, nullptr, nullptr, nullptr);
    auto listener = create<CTargetLog>(log, 1);
    frame->setDragDropListener(P<IDragDropListener>(listener.get()));
    auto* core = dynamic_cast<wx::CCoreWindow*>(frame->getCoreWindow().get());
    wx::CDropTarget* target = core->getDropTarget();
    ASSERT_NE(target, nullptr);
    auto data = P<IMultiFormatData>(create<CUriListData>(std::vector<std::string>{"file:///tmp/z"}).get());

    // A drag whose loop crosses the target: enter, then the drop.
    class CDragOverTarget : public wx::CDragDropOperation {
    public:
        CDragOverTarget(const P<IMultiFormatData>& data, wxWindow* origin, wx::CDropTarget* target)
            : CDragDropOperation(data, 0, 3, origin), target(target) {}

    protected:
        wxDragResult runDrag(wxDataObject&, wxWindow*, int) override {
            target->enter(CPoint(2, 2), 7, {"text/uri-list"}, false, false);
            return wx::dragResultOfEffect(target->drop(CPoint(3, 3), 7, nullptr, false, false));
        }

    private:
        wx::CDropTarget* target;
    };
    auto drag = create<CDragOverTarget>(data, frame->getCoreWindow()->getNativeWindow(), target);
    drag->start();
    EXPECT_EQ(drag->getEffect(), 1);
    EXPECT_EQ(log, (Log{"enter 1 at 2 multipleURIs", "drop 1 at 3 multipleURIs"}));
    frame->dispose();
    pump();
}


// Starts a drag of the data when the window's mouse drag starts, as a window offering data does.
class CDragStarter : public CObject, public virtual IMouseDragListener {
public:
    explicit CDragStarter(P<IMultiFormatData> data) : data(std::move(data)) {}
    void dragStarted(IMouseDragEvent*) override {
        const P<IDragDropOperation> drag =
            CGlobalObjFactory::get<IWindowSystem>()->createDragDropOperation(data, 0, 1);
        drag->start();
        effect = drag->getEffect();
        finished = drag->isFinished();
    }
    void dragMoved(IMouseDragEvent*) override {}
    void dragEnded(IMouseDragEvent*, int32_t) override { ++ended; }
    int ended = 0;
    int32_t effect = -1;
    bool finished = false;

private:
    P<IMultiFormatData> data;
};

class CUriDropLog : public CObject, public virtual IDragDropListener {
public:
    explicit CUriDropLog(Log& log) : log(log) {}
    int32_t getAcceptedEffects(IDragDropTargetEvent*) override { return 1; }
    void dragEnter(IDragDropTargetEvent*) override { log.push_back("enter"); }
    void dragOver(IDragDropTargetEvent*) override {}
    void dragLeave(IDragDropTargetEvent*) override { log.push_back("leave"); }
    void drop(IDragDropTargetEvent* event) override {
        std::string line = "drop " + std::to_string(event->getEffect());
        auto* data = cast<IMultiFormatData>(event->getData().get());
        const P<IBase> uris = data ? data->getData(String("stringEnum")) : P<IBase>();
        if (auto* list = cast<IConstEnum>(uris.get())) {
            for (list->reset(); list->hasMoreElements();)
                line += " " + dndUtf8(String(cast<IString>(list->nextConst().get())));
        }
        log.push_back(line);
    }

private:
    Log& log;
};

// A real drag between two frames, the pointer moved by xdotool through the X server's test extension.
TEST(CDragDropOperation, DragsDataFromOneFrameToAnotherWithThePointer) {
    KILN_REQUIRE_TOOL("xdotool");
    Log log;
    auto source = create<CFrameWindow>(1, String("source"), false, nullptr, nullptr, nullptr);
    source->setRect(CRect(40, 40, 200, 150));
    auto starter = create<CDragStarter>(
        P<IMultiFormatData>(create<CUriListData>(std::vector<std::string>{"file:///tmp/a b.iso"}).get()));
    source->addMouseDragListener(P<IMouseDragListener>(starter.get()));
    auto target = create<CFrameWindow>(1, String("target"), false, nullptr, nullptr, nullptr);
    target->setRect(CRect(400, 40, 200, 150));
    target->setDragDropListener(P<IDragDropListener>(create<CUriDropLog>(log).get()));
    source->setVisible(true);
    target->setVisible(true);
    for (int i = 0; i < 40 && !(source->isShowing() && target->isShowing()); ++i)
        pump(25);
    pump(200);

    const pid_t pid = startPointerDrag();
    ASSERT_NE(pid, 0);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < end)
        pump(20);
    pump(300);
    EXPECT_TRUE(starter->finished);
    EXPECT_EQ(starter->effect, 1);
    // The button went up inside the drag loop: the window's own mouse drag is over too.
    EXPECT_EQ(starter->ended, 1);
    // The drag comes from this process: the target sees the dragged data itself.
    EXPECT_EQ(log, (Log{"enter", "drop 1 file:///tmp/a b.iso"}));
    source->dispose();
    target->dispose();
    pump();
}

// Half of the next test, run by it in a second process: a frame that drags files out when its mouse drag
// starts. Skipped when run on its own.
TEST(CDragDropOperation, ServesAsDragSourceForTheOtherProcess) {
    if (!std::getenv("KILN_DRAG_SOURCE_HELPER"))
        GTEST_SKIP() << "run by DragsFilesIntoAWindowOfAnotherProcess";
    auto source = create<CFrameWindow>(1, String("kiln-drag-source"), false, nullptr, nullptr, nullptr);
    source->setRect(CRect(40, 40, 200, 150));
    auto starter = create<CDragStarter>(P<IMultiFormatData>(
        create<CUriListData>(std::vector<std::string>{"file:///tmp/a b.iso", "file:///tmp/c.iso"}).get()));
    source->addMouseDragListener(P<IMouseDragListener>(starter.get()));
    source->setVisible(true);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!starter->finished && std::chrono::steady_clock::now() < end)
        pump(20);
    pump(300);
    EXPECT_EQ(starter->effect, 1);
    source->dispose();
    pump();
}

// Files dragged from another program: the payload crosses the X server as a URI list.
TEST(CDragDropOperation, DragsFilesIntoAWindowOfAnotherProcess) {
    KILN_REQUIRE_TOOL("xdotool");
    Log log;
    auto target = create<CFrameWindow>(1, String("target"), false, nullptr, nullptr, nullptr);
    target->setRect(CRect(400, 40, 200, 150));
    target->setAcceptFiles(true);
    target->addFileDropListener(P<IFileDropListener>(create<CFileLog>(log).get()));
    target->setVisible(true);

    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=CDragDropOperation.ServesAsDragSourceForTheOtherProcess";
    std::vector<char*> helperArgs{self.data(), filter.data(), nullptr};
    std::vector<std::string> environment{"KILN_DRAG_SOURCE_HELPER=1"};
    for (char** e = environ; *e; ++e)
        environment.emplace_back(*e);
    std::vector<char*> helperEnv;
    for (std::string& e : environment)
        helperEnv.push_back(e.data());
    helperEnv.push_back(nullptr);
    pid_t helper = 0;
    ASSERT_EQ(posix_spawn(&helper, self.c_str(), nullptr, nullptr, helperArgs.data(), helperEnv.data()), 0);
    bool shown = false;
    for (int i = 0; i < 100 && !shown; ++i) {
        pump(50);
        shown = !kiln::test::runTool({"xdotool", "search", "--name", "kiln-drag-source"}).out.empty();
    }
    ASSERT_TRUE(shown) << "the source process shows no frame";
    pump(300);

    const pid_t pointer = startPointerDrag();
    ASSERT_NE(pointer, 0);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int pointerStatus = 0;
    int helperStatus = 0;
    bool pointerDone = false;
    bool helperDone = false;
    while (!(pointerDone && helperDone) && std::chrono::steady_clock::now() < end) {
        pump(20);
        pointerDone = pointerDone || waitpid(pointer, &pointerStatus, WNOHANG) != 0;
        helperDone = helperDone || waitpid(helper, &helperStatus, WNOHANG) != 0;
    }
    if (!helperDone) {
        kill(helper, SIGKILL);
        waitpid(helper, &helperStatus, 0);
    }
    EXPECT_TRUE(helperDone);
    EXPECT_TRUE(WIFEXITED(helperStatus) && WEXITSTATUS(helperStatus) == 0) << "the source process failed";
    EXPECT_EQ(log, Log{"files at 70,70 file:///tmp/a%20b.iso file:///tmp/c.iso"});
    target->dispose();
    pump();
}

}  // namespace
}  // namespace zimra::gui::test
