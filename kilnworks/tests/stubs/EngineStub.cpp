// Stand-ins of engine libraries that export only some of the engine's functions, for the binding's tests.
#define STUB_EXPORT extern "C" __attribute__((visibility("default")))

#if !defined(STUB_WITHOUT_VEXA_CreateManager)
STUB_EXPORT int VEXA_CreateManager() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_CreateManagerEx)
STUB_EXPORT int VEXA_CreateManagerEx() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_CreateIsoFilesystem)
STUB_EXPORT int VEXA_CreateIsoFilesystem() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_CreatePopulateDirectory)
STUB_EXPORT int VEXA_CreatePopulateDirectory() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_CreateSearchDirectory)
STUB_EXPORT int VEXA_CreateSearchDirectory() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_GetMan)
STUB_EXPORT int VEXA_GetMan() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_Project_GetGlobalDiscImageCreatorFactory)
STUB_EXPORT int VEXA_Project_GetGlobalDiscImageCreatorFactory() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_Project_CreateDataProject)
STUB_EXPORT int VEXA_Project_CreateDataProject() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_Project_CreateDataExProject)
STUB_EXPORT int VEXA_Project_CreateDataExProject() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_Project_GetGlobalMultiURLSerializer)
STUB_EXPORT int VEXA_Project_GetGlobalMultiURLSerializer() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_Audio_SetManager)
STUB_EXPORT int VEXA_Audio_SetManager() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_Audio_RegisterFilterPlugin)
STUB_EXPORT int VEXA_Audio_RegisterFilterPlugin() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_Project_CreateSessionedDiscImageWriter)
STUB_EXPORT int VEXA_Project_CreateSessionedDiscImageWriter() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_Project_GetMultiFactory)
STUB_EXPORT int VEXA_Project_GetMultiFactory() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_Audio_CreateAudioCDDiscImageCreatorFactory)
STUB_EXPORT int VEXA_Audio_CreateAudioCDDiscImageCreatorFactory() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_Project_SetManager)
STUB_EXPORT int VEXA_Project_SetManager() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_CreateIsoFilesystemEnumerator)
STUB_EXPORT int VEXA_CreateIsoFilesystemEnumerator() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_Audio_LoadDefaultPlugins)
STUB_EXPORT int VEXA_Audio_LoadDefaultPlugins() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_CreateMSISODiscImageCreatorFactory)
STUB_EXPORT int VEXA_CreateMSISODiscImageCreatorFactory() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_Project_CreateAudioProject)
STUB_EXPORT int VEXA_Project_CreateAudioProject() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_Project_CreateCopyProject)
STUB_EXPORT int VEXA_Project_CreateCopyProject() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_Project_CreateDiscImageProject)
STUB_EXPORT int VEXA_Project_CreateDiscImageProject() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_Audio_EnumSupportedAudioDecodingFileFormats)
STUB_EXPORT int VEXA_Audio_EnumSupportedAudioDecodingFileFormats() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_Audio_GetMediaSourceInfo)
STUB_EXPORT int VEXA_Audio_GetMediaSourceInfo() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_Audio_CreateConstFormatSoundStream)
STUB_EXPORT int VEXA_Audio_CreateConstFormatSoundStream() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_Project_CreateDumpDiscImageProject)
STUB_EXPORT int VEXA_Project_CreateDumpDiscImageProject() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_Project_CreateDumpDiscImageProjectFactory)
STUB_EXPORT int VEXA_Project_CreateDumpDiscImageProjectFactory() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_Project_CreateNodeSourceChecker)
STUB_EXPORT int VEXA_Project_CreateNodeSourceChecker() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_Project_CreateFolderPopulator)
STUB_EXPORT int VEXA_Project_CreateFolderPopulator() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_CreateNameConverterStandard)
STUB_EXPORT int VEXA_CreateNameConverterStandard() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_Video_SetManager)
STUB_EXPORT int VEXA_Video_SetManager() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_Video_GetSimpleVideoSourceInfo)
STUB_EXPORT int VEXA_Video_GetSimpleVideoSourceInfo() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_Video_CreateVideoCDDiscImageCreatorFactory)
STUB_EXPORT int VEXA_Video_CreateVideoCDDiscImageCreatorFactory() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_Video_EnumSupportedVideoCDFileFormats)
STUB_EXPORT int VEXA_Video_EnumSupportedVideoCDFileFormats() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_Project_CreateSimpleVideoProject)
STUB_EXPORT int VEXA_Project_CreateSimpleVideoProject() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_Video_CreateVideoCDSourceAnalyzer)
STUB_EXPORT int VEXA_Video_CreateVideoCDSourceAnalyzer() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_Audio_RegisterSourceStreamFactory)
STUB_EXPORT int VEXA_Audio_RegisterSourceStreamFactory() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_Project_CreateOptions)
STUB_EXPORT int VEXA_Project_CreateOptions() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_IsDiscTypeRewriteable)
STUB_EXPORT int VEXA_IsDiscTypeRewriteable() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_GetDiscTypeCategory)
STUB_EXPORT int VEXA_GetDiscTypeCategory() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_GetIntFromDiscTypeCategory)
STUB_EXPORT int VEXA_GetIntFromDiscTypeCategory() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_GetIntFromDiscType)
STUB_EXPORT int VEXA_GetIntFromDiscType() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_GetStringFromDiscType)
STUB_EXPORT int VEXA_GetStringFromDiscType() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_IsDiscTypeWriteable)
STUB_EXPORT int VEXA_IsDiscTypeWriteable() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_KBSSpeedToXSpeed)
STUB_EXPORT int VEXA_KBSSpeedToXSpeed() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_GetMaximumDiscCapacity)
STUB_EXPORT int VEXA_GetMaximumDiscCapacity() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_CanDiscTypeBeFinalized)
STUB_EXPORT int VEXA_CanDiscTypeBeFinalized() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_IsDiscTypeEraseable)
STUB_EXPORT int VEXA_IsDiscTypeEraseable() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_Project_CreateBuildOptionsFilter)
STUB_EXPORT int VEXA_Project_CreateBuildOptionsFilter() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_Project_CreateOptionsFilterChain)
STUB_EXPORT int VEXA_Project_CreateOptionsFilterChain() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_GetPrimaryDiscType)
STUB_EXPORT int VEXA_GetPrimaryDiscType() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_EnumDiscCapacities)
STUB_EXPORT int VEXA_EnumDiscCapacities() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_Project_CreateOptionsFilterProviderAndListener)
STUB_EXPORT int VEXA_Project_CreateOptionsFilterProviderAndListener() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_GetLastError)
STUB_EXPORT int VEXA_GetLastError() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_ClearDiscCacheByDrive)
STUB_EXPORT int VEXA_ClearDiscCacheByDrive() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_GetDefaultStatusDevice)
STUB_EXPORT int VEXA_GetDefaultStatusDevice() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_SetLastError)
STUB_EXPORT int VEXA_SetLastError() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_CreateBuffer)
STUB_EXPORT int VEXA_CreateBuffer() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_GetMaximumFileSize)
STUB_EXPORT int VEXA_GetMaximumFileSize() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_CreateFilesystemCopy)
STUB_EXPORT int VEXA_CreateFilesystemCopy() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_GetXMLFromMessageID)
STUB_EXPORT int VEXA_GetXMLFromMessageID() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_Audio_CreateCDAudioStream)
STUB_EXPORT int VEXA_Audio_CreateCDAudioStream() { return 0; }
#endif
#if !defined(STUB_WITHOUT_VEXA_Audio_SetGlobalLogManager)
STUB_EXPORT int VEXA_Audio_SetGlobalLogManager() { return 0; }
#endif
