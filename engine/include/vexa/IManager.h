// The disc-writing engine's manager (our id 1010): drives, the feedback object, message texts and
// sources, besides the strings and streams of every engine manager.
#pragma once

#include "vexa/IEngineManager.h"
#include "vexa/IFeedback.h"
#include "vexa/IRecorder.h"
#include "vexa/ISource.h"

namespace vexa {

struct IManager : virtual IEngineManager {
    // Every job reports to this object from now on; `out` (optional) receives 0.
    virtual bool setFeedback(IFeedback* feedback, std::int32_t* out) = 0;
    // With a reference, or null.
    virtual IFeedback* getFeedback() = 0;

    // Message classes: errors; status lines users see; notes that are logged but not shown.
    virtual bool isErrorMessage(std::int32_t id) = 0;
    virtual bool isStatusMessage(std::int32_t id) = 0;
    virtual bool isNoteMessage(std::int32_t id) = 0;
    // The engine's own English text of a message, placeholders unfilled.
    virtual IString* getMessageText(std::int32_t id, IProperties* record) = 0;
    // Fills "%<printf conversion>_<NAME>%" placeholders from the record's values.
    virtual IString* formatMessage(IString* text, IProperties* record) = 0;
    // Reports a message of the program's own to the feedback object.
    virtual void reportMessage(std::int32_t id, IProperties* record) = 0;

    // Looks for drives once; `out` (optional) receives the manager. Answers the number of devices.
    virtual std::int32_t enumerateDrives(IInterface** out, std::int32_t option) = 0;
    virtual bool usedExtendedDriveSearch() = 0;
    virtual std::int32_t getRecorderCount() = 0;
    virtual IRecorder* getRecorder(std::int32_t index) = 0;
    virtual std::int32_t getReaderCount() = 0;
    virtual IRecorder* getReader(std::int32_t index) = 0;

    // A source named `nameOrUri` below `parent`, or the location itself without a parent.
    // `flags` 1 marks the root of a population.
    virtual ISource* createSource(IString* nameOrUri, ISource* parent, std::int32_t flags) = 0;
    // The data of a source; the stream answers id 31 with the source. Null when it cannot be read.
    virtual IReadStream* openSourceStream(ISource* source) = 0;
    // The same for a URI or a local path.
    virtual IReadStream* openLocation(IString* location) = 0;

    // The project type the program works on and the end of its engine state.
    virtual void setProjectType(std::int32_t type) = 0;
    virtual void releaseProjectState() = 0;

protected:
    virtual ~IManager() = default;
};

}  // namespace vexa
