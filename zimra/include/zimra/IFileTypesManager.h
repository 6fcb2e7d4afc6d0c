// What kind of file a name or URI is (description, icon, the program that opens it, its group), and
// help files.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/IConstEnum.h"
#include "zimra/IURI.h"
#include "zimra/P.h"
#include "zimra/SingletonCreator.h"
#include "zimra/String.h"

namespace zimra {

class IFileType : public virtual IBase {
public:
    virtual P<IURI> getIconURI() = 0;
    virtual String getDescription() = 0;
    // The extensions, Strings with their dot (".txt").
    virtual P<IConstEnum> getExtensions() = 0;
    virtual String getApplicationName() = 0;
    virtual P<IURI> getApplicationURI() = 0;
    // True for the six groups (text, image, audio, video, compressed and system files).
    virtual bool isGroup() = 0;
    // 1 text, 2 image, 3 audio, 4 video, 5 compressed, 7 system; 0 unknown.
    virtual int32_t getPerceivedType() = 0;
};

class IFileTypeVisitor : public virtual IBase {
public:
    // False stops the walk.
    virtual bool visit(IFileType& type, int32_t argument) = 0;
};

class IFileTypesManager : public virtual IBase {
public:
    // Every known type, then the groups that have members; false when the visitor stopped the walk.
    virtual bool enumerateFileTypes(IFileTypeVisitor& visitor, int32_t argument) = 0;
    // Null for an extension without a description.
    virtual P<IFileType> getFileTypeForExtension(const String& extension) = 0;
    virtual P<IFileType> getFileTypeForURI(const IURI& uri) = 0;
};

class IHelp : public virtual IBase {
public:
    virtual void showTopic(const String& topic) = 0;
};

class IHelpManager : public virtual IBase {
public:
    // Null for a file of a kind the framework does not open as help.
    virtual P<IHelp> createHelp(const IURI& helpFile) = 0;
};

template <>
P<IFileTypesManager>& createSingleton<IFileTypesManager>(P<IFileTypesManager>& out);
template <>
P<IHelpManager>& createSingleton<IHelpManager>(P<IHelpManager>& out);

// The process's file-types manager.
P<IFileTypesManager> getFileTypesManager();
// The localised name of a group ("Image Files" ...), empty for another number.
String getPerceivedTypeName(int32_t perceivedType);

}  // namespace zimra
