/* The flat C interface of the image auto-correction engine: engine handles, Lua profile loading and execution. */
#ifndef YRQ_YRQ_H
#define YRQ_YRQ_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define YRQ_EXPORT __attribute__((visibility("default")))
#else
#define YRQ_EXPORT
#endif

typedef struct YRQEngineOpaque* YRQHandle;

typedef void (*YRQLogCallback)(const char* text, void* context);

typedef int YRQValueType;
enum {
    YRQ_TYPE_INT = 0,
    YRQ_TYPE_FLOAT = 1,
    YRQ_TYPE_STRING = 2,
    YRQ_TYPE_POINTER = 3,
    YRQ_TYPE_FUNCTION = 4,
    YRQ_TYPE_IMAGE = 5
};

typedef struct YRQImageDesc {
    void* ptr;
    double width;
    double height;
    double channels;
    double bits_per_channel;
} YRQImageDesc;

struct lua_State;
typedef int (*YRQLuaFunction)(struct lua_State*);

typedef struct YRQValue {
    YRQValueType type;
    union {
        int i;
        float f;
        const char* s;
        void* p;
        YRQLuaFunction fn;
        YRQImageDesc image;
    } value;
} YRQValue;

enum {
    YRQ_STATUS_OK = 0,
    YRQ_STATUS_LUA_ERROR = 100,
    YRQ_STATUS_IMAGE_ERROR = 200,
    YRQ_STATUS_OUT_OF_MEMORY = 300,
    YRQ_STATUS_OTHER = 400
};

YRQ_EXPORT int YRQ_Status_nok(int status);
YRQ_EXPORT int YRQ_Status_ok(int status);
YRQ_EXPORT int YRQ_call(const char* function, const YRQValue* args, int count);
YRQ_EXPORT YRQHandle YRQ_create(void);
YRQ_EXPORT void YRQ_destroy(YRQHandle handle);
YRQ_EXPORT int YRQ_execute(YRQHandle handle, const char* profile, unsigned char* pixels, int width, int height,
                           int channels, int bitsPerChannel);
YRQ_EXPORT const char* YRQ_get_status_description(YRQHandle handle);
YRQ_EXPORT int YRQ_load_lua_script(YRQHandle handle, const char* path);
YRQ_EXPORT int YRQ_load_lua_string(YRQHandle handle, const char* script);
YRQ_EXPORT void YRQ_subscribeToOperationsLog(YRQHandle handle, YRQLogCallback callback, void* context);

#ifdef __cplusplus
}
#endif

#endif
