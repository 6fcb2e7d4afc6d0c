// The model table of driver selection: vendor-and-product texts and the driver numbers they select.
#include "DriverModelTable.h"

namespace scsi {

// In table order; the last matching entry decides. Lengths are the characters compared: one more
// than the text where the drive's text must end right there.
const ModelEntry kModelTable[kModelTableSize] = {
    {"YAMAHA  CDR400", 14, false, 16},  // 1
    {"YAMAHA  CDR200", 14, false, 19},  // 2
    {"YAMAHA  CRW4001", 15, false, 27},  // 3
    {"YAMAHA  CDR401", 14, false, 26},  // 4
    {"YAMAHA  CRW4260", 15, false, 29},  // 5
    {"YAMAHA  CRW2260", 15, false, 29},  // 6
    {"YAMAHA  CRW4416S", 16, false, 40},  // 7
    {"IMS", 3, false, 2},  // 8
    {"CDD522", 6, true, 22},  // 9
    {"PLASMON", 7, false, 3},  // 10
    {"KODAK", 5, false, 4},  // 11
    {"RICOH   RO-1420", 15, false, 24},  // 12
    {"RICOH   MP620", 13, false, 18},  // 13
    {"MITSBISH", 8, false, 18},  // 14
    {"NOMAI", 5, false, 18},  // 15
    {"RICOH   MP6200A", 15, false, 28},  // 16
    {"PHILIPS OMNIWRITER26", 20, false, 18},  // 17
    {"PHILIPS OMNIWRITER26A", 21, false, 28},  // 18
    {"LITE-ON LTR-511", 15, false, 28},  // 19
    {"RICOH   CD-R/RW MP7040A", 23, false, 46},  // 20
    {"RICOH   CD-R/RW RW7040A", 23, false, 46},  // 21
    {"PINNACLERCD 4X12", 16, false, 30},  // 22
    {"PINNACLERCD 4X4", 15, false, 12},  // 23
    {"SONY", 4, false, 5},  // 24
    {"SONY    CD-R   CDU926S", 22, false, 15},  // 25
    {"SONY    CD-R   CDU928", 21, false, 31},  // 26
    {"SAF     CD-R2004", 16, false, 5},  // 27
    {"SAF     CD-R2006", 16, false, 15},  // 28
    {"SONY    CD-R   CDU948S", 22, false, 32},  // 29
    {"SONY    CD-RW  CRX100E", 22, false, 42},  // 30
    {"MITSUMI CR-2", 12, false, 21},  // 31
    {"MITSUMI CR-4801TE", 17, false, 41},  // 32
    {"GRUNDIG", 7, false, 9},  // 33
    {"CDD2000", 7, true, 9},  // 34
    {"HP", 2, false, 9},  // 35
    {"HP      CD-Writer 4020", 22, false, 9},  // 36
    {"HP      CD-Writer 6020", 22, false, 14},  // 37
    {"HP      CD-Writer+ 7100", 23, false, 25},  // 38
    {"HP      CD-Writer+ 8100", 23, false, 36},  // 39
    {"HP      VersaWriter 3100", 24, false, 25},  // 40
    {"Traxdata CDRW2260+", 18, false, 25},  // 41
    {"HP      CD-Writer+ 7200", 23, false, 35},  // 42
    {"CyberDrvCDRW602", 15, false, 35},  // 43
    {"T.YUDEN CD-WO EW-50", 19, false, 2},  // 44
    {"3610", 4, true, 35},  // 45
    {"CDD3610", 7, true, 35},  // 46
    {"CDD3600", 7, true, 37},  // 47
    {"CDD2600", 7, true, 14},  // 48
    {"CDD2600", 7, true, 14},  // 49
    {"OTI-975 SOCRATES", 16, false, 35},  // 50
    {"BTC     BCE 62IE", 16, false, 35},  // 51
    {"JVC     XR-W201", 15, false, 11},  // 52
    {"JVC     XR-W2042", 16, false, 34},  // 53
    {"JVC     XR-W2082", 16, false, 44},  // 54
    {"JVC     R2626", 13, false, 17},  // 55
    {"TEAC    CD-R50S", 15, false, 12},  // 56
    {"TEAC    CD-R55S", 15, false, 30},  // 57
    {"TEAC    CD-R56S", 15, false, 39},  // 58
    {"TraxdataCDR4120", 15, false, 30},  // 59
    {"SCSI-CD ReWritable-2x2x6", 24, false, 35},  // 60
    {"IDE     ReWritable-2x2x6", 24, false, 35},  // 61
    {"IDE-CD  ReWritable-2x2x6", 24, false, 35},  // 62
    {"MATSHITACD-R CW-7501", 20, false, 13},  // 63
    {"MATSHITACD-R   CW-7501", 22, false, 13},  // 64
    {"MATSHITACD-R   CW-7502", 22, false, 33},  // 65
    {"MATSHITACD-R   CW-7582", 22, false, 45},  // 66
    {"DELTA", 5, false, 23},  // 67
    {"PLEXTOR CD-R   PX-R412C", 23, false, 38},  // 68
    {"GENERIC CD-R CRD-R800S", 22, false, 43},  // 69
    {"Memorex CDRW-2216", 17, false, 29},  // 70
    {"Memorex CDRW-4416", 17, false, 40},  // 71
    {"Memorex CRW-1622", 16, false, 25},  // 72
    {"Dysan   CR-622      E1", 22, false, 37},  // 73
    {"SAF     CD-R2006PLUS", 20, false, 15},  // 74
    {"SAF     CD-R4012", 16, false, 30},  // 75
    {"ATAPI   CD-R/RW CRW6206A", 24, false, 28},  // 76
    {"DELTA   CDE6121", 15, false, 25},  // 77
    {"BACKPACKCD-REWRITER-4A", 22, false, 25},  // 78
    {"JVC     XR-W2040", 16, false, 34},  // 79
    {"JVC     XR-W2080", 16, false, 44},  // 80
    {"SONY    CD-R   CDU920S", 22, false, 15},  // 81
    {"SONY    CD-R   CDU920E", 22, false, 15},  // 82
    {"YAMAHA  CRW4001", 15, false, 29},  // 83
    {"YAMAHA  CRW4001c", 16, false, 29},  // 84
    {"YAMAHA  CRW4001t", 16, false, 29},  // 85
    {"YAMAHA  CRW4416E", 16, false, 27},  // 86
    {"YAMAHA  CRW2216E", 16, false, 27},  // 87
    {"YAMAHA  CRW2216S", 16, false, 40},  // 88
    {"        CRW622", 14, false, 28},  // 89
    {"MITSBISHCDRW226", 15, false, 28},  // 90
    {"        4X IDE CD-R", 19, false, 46},  // 91
    {"        ARW4420", 15, false, 46},  // 92
    {"DYSAN   CDRW-4416", 17, false, 46},  // 93
    {"   LG   CD-RW CED-8042B", 23, false, 52},  // 94
    {"   LG   CD-RW CED-8060B", 23, false, 46},  // 95
    {"   LG   CD-RW CED-8080B", 23, false, 46},  // 96
    {"MATSHITACDRRW01", 15, false, 46},  // 97
    {"MATSHITAKME CD-R/RW01", 21, false, 46},  // 98
    {"MEMOREX CDRW-4416", 17, false, 46},  // 99
    {"MEMOREX CDRW-4416S", 18, false, 46},  // 100
    {"Memorex CDRW-4420", 17, false, 46},  // 101
    {"MITSBISHCDRW4420a", 17, false, 46},  // 102
    {"       OME-W141", 16, false, 46},  // 103
    {"RICOH   CD-R/RW MP7040S", 23, false, 46},  // 104
    {"RICOH   CD-R/RW MP7420A", 23, false, 46},  // 105
    {"RICOH   CD-R/RW MP8040A", 23, false, 46},  // 106
    {"RICOH   CD-R/RW RW8040A", 23, false, 46},  // 107
    {"RICOH   CD-R/RW MP8040S", 23, false, 46},  // 108
    {"RICOH   CD-R/RW RW8040S", 23, false, 46},  // 109
    {"RICOH   MP8040S", 15, false, 46},  // 110
    {"RICOH   RW8040S", 15, false, 46},  // 111
    {"RICOH   MP8040A", 15, false, 46},  // 112
    {"RICOH   RW8040A", 15, false, 46},  // 113
    {"SANYO   CRD-RW2", 15, false, 46},  // 114
    {"SAF     CD-RW4416", 17, false, 46},  // 115
    {"WPI     CDRW-1688", 17, false, 46},  // 116
    {"YAMAHA  CRW4216E", 16, false, 46},  // 117
    {"YAMAHA  CRW4216S", 16, false, 46},  // 118
    {"YAMAHA  CRW6416S", 16, false, 46},  // 119
    {"ACER    CR-1420C", 16, false, 24},  // 120
    {"PLEXTOR CD-R   PX-R24CS", 23, false, 24},  // 121
    {"ACER    CRW620", 14, false, 28},  // 122
    {"        CRW620", 14, false, 28},  // 123
    {"ACER    CRW622", 14, false, 28},  // 124
    {"LITE-ON LTR-512", 15, false, 28},  // 125
    {"NOMAI   680RW", 13, false, 28},  // 126
    {"PINNACLEMP6200S", 15, false, 28},  // 127
    {"PINNACLERCDW226", 15, false, 28},  // 128
    {"RICOH   CRW620", 14, false, 28},  // 129
    {"RICOH   MP6211S", 15, false, 28},  // 130
    {"ATAPI   CD-R/RW 2X2X6", 21, false, 25},  // 131
    {"ATAPI   CD-R/RW 2X2X30", 22, false, 25},  // 132
    {"ATAPI   CD-R/RW 2X2X32", 22, false, 25},  // 133
    {"ATAPI   CD-R/RW CRW6224A", 24, false, 25},  // 134
    {"ATAPI   CD-R/RW CRW 6230A", 25, false, 25},  // 135
    {"ATAPI   CD-R/RW CRW 6232A", 25, false, 25},  // 136
    {"ATAPI   2W24R", 13, false, 25},  // 137
    {"ARTEC   ACW-260", 15, false, 25},  // 138
    {"BTC     BCE242IE", 16, false, 25},  // 139
    {"CDWriter2W24R", 13, false, 25},  // 140
    {"DELTA   ODE-6121", 16, false, 25},  // 141
    {"DELTA   ODE-8141", 16, false, 25},  // 142
    {"DELTA   ODR-6121", 16, false, 25},  // 143
    {"DYSAN   CR-622", 14, false, 25},  // 144
    {"DYSAN   CDRW-2224", 17, false, 25},  // 145
    {"GENERIC CD-R/RW 2X2X6", 21, false, 25},  // 146
    {"HP      CD-Writer 6020RW", 24, false, 25},  // 147
    {"HP      DEVELOPMENT - 97", 24, false, 25},  // 148
    {"IDE-CD  ReWritable-2x2x24", 25, false, 25},  // 149
    {"JCI     JCD-62RW", 16, false, 25},  // 150
    {"JCI     CDRW-622", 16, false, 25},  // 151
    {"JCCOM   JCD-62RW", 16, false, 25},  // 152
    {"JVC     XR-R2060", 16, false, 25},  // 153
    {"LEOPTICSCDD-3620", 16, false, 25},  // 154
    {"LICUS   MSJ-6122", 16, false, 25},  // 155
    {"MEMOREX CR-622*", 15, false, 25},  // 156
    {"MEMOREX CRW-1622*", 17, false, 25},  // 157
    {"MEMOREX CDRW-2224", 17, false, 25},  // 158
    {"MMAGIC  MCR-265", 15, false, 25},  // 159
    {"OCTEK   RW260*", 14, false, 25},  // 160
    {"PHILIPS CDD3610*", 16, false, 25},  // 161
    {"PHILIPS CDD3801*", 16, false, 25},  // 162
    {"PHILIPS PCA267CR*", 17, false, 25},  // 163
    {"PHILIPS PCA382RW", 16, false, 25},  // 164
    {"SAMSUNG CD-R/RW SW-204B", 23, false, 25},  // 165
    {"SAMSUNG CD-R/RW SW-204F", 23, false, 25},  // 166
    {"SAMSUNG CD-R/RW SCW-230", 23, false, 25},  // 167
    {"SAMSUNG CD-R/RW SCW-430", 23, false, 25},  // 168
    {"USDrivesCDRW602*", 16, false, 25},  // 169
    {"USDrivesCDRW62D", 15, false, 25},  // 170
    {"VORTEC  CDR-R/W VCW-620", 23, false, 25},  // 171
    {"WAITEC  WT2036EI", 16, false, 25},  // 172
    {"WAITEC  WT2422EI", 16, false, 25},  // 173
    {"WPI     CDR-622*", 16, false, 25},  // 174
    {"WPI     CDRW-2422", 17, false, 25},  // 175
    {"PHILIPS PCA460RW", 16, false, 47},  // 176
    {"ARTMEDIARW6220BI", 16, false, 37},  // 177
    {"BTC     RW6220BI", 16, false, 37},  // 178
    {"BTC     RW6220BT", 16, false, 37},  // 179
    {"PHILIPS CDD3600*", 16, false, 37},  // 180
    {"WAITEC  WT2036", 14, false, 37},  // 181
    {"CAL     CDR4X12", 15, false, 30},  // 182
    {"MITSBISHCDR4X12", 15, false, 30},  // 183
    {"PINNACLERCD4X12", 15, false, 30},  // 184
    {"WAITEC  WT412", 13, false, 30},  // 185
    {"CARAVELLCD-R CDR-N820S", 22, false, 43},  // 186
    {"QPS     QPS-R8220S", 18, false, 43},  // 187
    {"SANYO   CD-R CRD-R800S", 22, false, 43},  // 188
    {"SAF     CD-R8020", 16, false, 43},  // 189
    {"CARAVELLCRW-8220S", 17, false, 44},  // 190
    {"CREATIVECD-RW RW2024E", 21, false, 44},  // 191
    {"CREATIVECD-RW RW4224E", 21, false, 44},  // 192
    {"DYSAN   CDRW-2216", 17, false, 44},  // 193
    {"GENERIC CRD-RW1", 15, false, 44},  // 194
    {"GENERIC CRD-RW1N", 16, false, 44},  // 195
    {"HI-VAL  H2242", 13, false, 44},  // 196
    {"HI-VAL  H4242", 13, false, 44},  // 197
    {"HI-VAL  H4242S", 14, false, 44},  // 198
    {"JCCOM   JCD-1622RW", 18, false, 44},  // 199
    {"JVC     XR-W2080S", 17, false, 44},  // 200
    {"JVC     XR-W2082S", 17, false, 44},  // 201
    {"JVC     XR-W2083S", 17, false, 44},  // 202
    {"JVC     XR-W4080", 16, false, 44},  // 203
    {"JVC     XR-W4080S", 17, false, 44},  // 204
    {"JVC     XR-W4082", 16, false, 44},  // 205
    {"JVC     XR-W4082S", 17, false, 44},  // 206
    {"JVC     XR-W4083S", 17, false, 44},  // 207
    {"LACIE   CDRW-BOOSTER", 20, false, 44},  // 208
    {"   LG   CD-RW CED-8041B", 23, false, 52},  // 209
    {"Memorex CD-RW2224", 17, false, 44},  // 210
    {"Memorex CD-RW422", 16, false, 44},  // 211
    {"PHILIPS 228 CDRW", 16, false, 44},  // 212
    {"PHILIPS 428 CDRW", 16, false, 44},  // 213
    {"PLEXTOR CD-R   PX-W4220T", 24, false, 44},  // 214
    {"RWD     RW2224", 14, false, 44},  // 215
    {"RWD     RW2224S", 15, false, 44},  // 216
    {"RWD     RW4224", 14, false, 44},  // 217
    {"RWD     RW4224S", 15, false, 44},  // 218
    {"SANYO   CRD-RW1", 15, false, 44},  // 219
    {"SANYO   CRD-RW1A", 16, false, 44},  // 220
    {"SANYO   CRD-RW1B", 16, false, 44},  // 221
    {"SANYO   CRD-RW1I", 16, false, 44},  // 222
    {"SANYO   CRD-RW1N", 16, false, 44},  // 223
    {"SANYO   CRD-RW1U", 16, false, 44},  // 224
    {"SANYO   CRX-R1394", 17, false, 44},  // 225
    {"SAF     CD-RW2224", 17, false, 44},  // 226
    {"SAF     CD-RW8220", 17, false, 44},  // 227
    {"WPI     CDRW-1622", 17, false, 44},  // 228
    {"WPI     CDRW-1622e", 18, false, 44},  // 229
    {"CREATIVECDR4210", 15, false, 13},  // 230
    {"MATSHITACD-R   LK-MW602", 23, false, 13},  // 231
    {"CREATIVECDR4800E", 16, false, 13},  // 232
    {"MATSHITACD-R   CW-7503", 22, false, 13},  // 233
    {"DYSAN   CDRW-4216", 17, false, 29},  // 234
    {"DYSAN   CRW-1426", 16, false, 29},  // 235
    {"JCCOM   JCD-64RW", 16, false, 29},  // 236
    {"JCCOM   JCD-1642RW", 18, false, 29},  // 237
    {"MEMOREX CRW-2642", 16, false, 29},  // 238
    {"MEMOREX CDRW-4216", 17, false, 29},  // 239
    {"WAITEC  WT4046", 14, false, 29},  // 240
    {"WPI     CDRW-642", 16, false, 29},  // 241
    {"WPI     CDRW-642e", 17, false, 29},  // 242
    {"WPI     CDRW-1642", 17, false, 29},  // 243
    {"WPI     CDRW-1642e", 18, false, 29},  // 244
    {"HP      CD-R    8x/20x", 22, false, 50},  // 245
    {"IMATION CD-R IMR080020", 22, false, 38},  // 246
    {"MITSBISHCDR4X12T", 16, false, 38},  // 247
    {"PLAYWRITE8200", 13, false, 38},  // 248
    {"PLEXTOR CD-R   PX-R820T", 23, false, 50},  // 249
    {"GRUNDIG CDR100IPW", 17, false, 9},  // 250
    {"KODAK   CDR-240", 15, false, 9},  // 251
    {"MITSUMI CD-R CR-2401TS", 22, false, 9},  // 252
    {"WPI     CDR-432", 15, false, 9},  // 253
    {"MITSBISHCDVR", 12, false, 14},  // 254
    {"NEC     ODX658", 14, false, 39},  // 255
    {"NEC     PD-1 ODX658", 19, false, 39},  // 256
    {"NEC     PD-1 ODX659", 19, false, 39},  // 257
    {"IMS     CDD4000", 15, false, 39},  // 258
    {"SAF     CD-R6024", 16, false, 39},  // 259
    {"SAF     CD-RW4224A", 18, false, 39},  // 260
    {"SAF     CD-RW4224S", 18, false, 39},  // 261
    {"TEAC    CD-P520E*", 17, false, 39},  // 262
    {"TEAC    CD-R56S4", 16, false, 39},  // 263
    {"TEAC    CD-R56S8", 16, false, 39},  // 264
    {"TEAC    CD-R58S", 15, false, 39},  // 265
    {"TEAC    PD-1 CD-P520E", 21, false, 39},  // 266
    {"TEAC    PD-1 CD-P540S", 21, false, 39},  // 267
    {"TEAC    CD-P520E", 16, false, 39},  // 268
    {"TEAC    CDR6240", 15, false, 39},  // 269
    {"WAITEC  WT624", 13, false, 39},  // 270
    {"OLYMPUS CDS615E", 15, false, 5},  // 271
    {"OPTIMA  CD-R 650", 16, false, 5},  // 272
    {"HIGHTECHCD-R1002", 16, false, 5},  // 273
    {"OLYMPUS CDS630E", 15, false, 15},  // 274
    {"OPTIMA  CD-R 1300", 17, false, 15},  // 275
    {"SAF     CD-R2006", 16, false, 15},  // 276
    {"MITSBISHCDVR4X4", 15, false, 12},  // 277
    {"DYNATEK CDM4000-1", 17, false, 16},  // 278
    {"MITSBISHCDVR4X6", 15, false, 16},  // 279
    {"SAF     CD-R4006", 16, false, 16},  // 280
    {"NEC,DVD-ROM DVR1700A", 21, false, 31},  // 281
    {"JVC     XR-W2010", 16, false, 11},  // 282
    {"PINNACLERCD-1000", 16, false, 11},  // 283
    {"HP      C4324/C4325", 19, false, 9},  // 284
    {"PLASMON CDR4220", 15, false, 9},  // 285
    {"ATAPI   CD-R/RW 2X2X24", 22, false, 25},  // 286
    {"ATAPI   CD-R/RW 4X2X32", 22, false, 25},  // 287
    {"ATAPI   CD-R/RW 4X4X32", 22, false, 25},  // 288
    {"ATAPI   CD-R/RW 8X4X32", 22, false, 25},  // 289
    {"HP      CD-Writer+ 7500", 23, false, 25},  // 290
    {"HP      CD-Writer+ 7510", 23, false, 25},  // 291
    {"HP      CD-Writer+ 7520", 23, false, 25},  // 292
    {"HP      CD-Writer+ 7570", 23, false, 25},  // 293
    {"hp      CD-Writer+ M820", 23, false, 25},  // 294
    {"BACKPACKCD-REWRITER-2A", 22, false, 25},  // 295
    {"BACKPACKCD-REWRITER-4B", 22, false, 25},  // 296
    {"BACKPACKCD-REWRITER-4E", 22, false, 25},  // 297
    {"IDE-CD  R/RW 4x4x24", 19, false, 54},  // 298
    {"DELTA   ODR6121", 15, false, 25},  // 299
    {"Dysan   CRW-1622", 16, false, 25},  // 300
    {"IOMEGA  ZIPCD 4x650", 19, false, 25},  // 301
    {"Memorex CR-622      E1", 22, false, 25},  // 302
    {"OTI-975 SOCRATES    1.0", 23, false, 25},  // 303
    {"PHILIPS PCRW404", 15, false, 53},  // 304
    {"SAMSUNG CD-R", 12, false, 25},  // 305
    {"HP      CD-Writer+ 8110", 23, false, 36},  // 306
    {"HP      CD-Writer+ 8200", 23, false, 36},  // 307
    {"HP      CD-Writer+ 8210", 23, false, 36},  // 308
    {"HP      CD-Writer+ 8250", 23, false, 36},  // 309
    {"RICOH   CD-R/RW MP7060A", 23, false, 46},  // 310
    {"RICOH   CD-R/RW MP7060S", 23, false, 46},  // 311
    {"RICOH   CD-R/RW RW7060A", 23, false, 46},  // 312
    {"RICOH   CD-R/RW RW7060S", 23, false, 46},  // 313
    {"        CD-R/RW MP7040A", 23, false, 46},  // 314
    {"        CD-R/RW MP7040S", 23, false, 46},  // 315
    {"        CD-R/RW MP7060A", 23, false, 46},  // 316
    {"        CD-R/RW MP7060S", 23, false, 46},  // 317
    {"        CD-R/RW RW7040A", 23, false, 46},  // 318
    {"        CD-R/RW RW7040S", 23, false, 46},  // 319
    {"        CD-R/RW RW7060A", 23, false, 46},  // 320
    {"        CD-R/RW RW7060S", 23, false, 46},  // 321
    {"IMATION CD-RW IMW040420", 23, false, 46},  // 322
    {"SAF     CD-RW6424A", 18, false, 46},  // 323
    {"        CRW9420", 15, false, 46},  // 324
    {"TraxdataCDRW2260 PRO", 20, false, 29},  // 325
    {"TraxdataCDRW4260 PRO", 20, false, 29},  // 326
    {"PINNACLERCD5020", 15, false, 34},  // 327
    {"PINNACLERCD5040", 15, false, 34},  // 328
    {"SAF     CD-RW226", 16, false, 34},  // 329
    {"LG      CD-RW CED-8041B", 23, false, 52},  // 330
    {"LG      CD-RW CED-8042B", 23, false, 52},  // 331
    {"CREATIVECD-RW RW6424E", 21, false, 44},  // 332
    {"HP      CD-R    8x/20x", 22, false, 50},  // 333
    {"PLEXTOR CD-R   PX-W8220T", 24, false, 50},  // 334
    {"MITSUMI CR-4802TE", 17, false, 55},  // 335
    {"MITSUMI CR-4804TE", 17, false, 51},  // 336
    {"SONY    CD-RW  CRX120E", 22, false, 42},  // 337
    {"QPS     QPS-R8220S", 18, false, 43},  // 338
    {"HP      CD-Writer+ 9100", 23, false, 49},  // 339
    {"HP      CD-Writer+ 9110", 23, false, 49},  // 340
    {"HP      CD-Writer+ 9200", 23, false, 48},  // 341
    {"HP      CD-Writer+ 9210", 23, false, 48},  // 342
    {"SONY    CD-RW  CRX140S", 22, false, 48},  // 343
    {"SONY    CD-RW  CRX140E", 22, false, 49},  // 344
    {"PHILIPS 3610", 12, false, 35},  // 345
    {"PHILIPS CDD3600 CD-R/RW", 23, false, 37},  // 346
    {"PHILIPS CDD3610", 15, false, 35},  // 347
    {"PHILIPS CDD2000/00", 18, false, 9},  // 348
    {"IMS     CDD2000/00", 18, false, 9},  // 349
    {"IMS     CDD2000*", 16, false, 9},  // 350
    {"IMS     CDD521/10", 17, false, 2},  // 351
    {"IMS     CDD522/10", 17, false, 22},  // 352
    {"IMS     CDD2600*", 16, false, 14},  // 353
    {"PHILIPS CDD2600*", 16, false, 14},  // 354
    {"MITSBISHCDVR2X6", 15, false, 14},  // 355
    {"SONY    CD-R   CDU924E", 22, false, 31},  // 356
    {"SONY    CD-R   CDU924S", 22, false, 15},  // 357
    {"SONY    CD-R   CDU928E", 22, false, 31},  // 358
    {"RICOH   MP6200S", 15, false, 18},  // 359
    {"RICOH   MP6201A", 15, false, 28},  // 360
    {"RICOH   MP6201S", 15, false, 18},  // 361
    {"RICOH   RO-1420C", 16, false, 24},  // 362
    {"HP      VersaWriter 310", 23, false, 25},  // 363
    {"HP      CD-Writer+ 8000", 23, false, 36},  // 364
    {"YAMAHA  CDR100", 14, false, 1},  // 365
    {"YAMAHA  CDR102", 14, false, 1},  // 366
    {"YAMAHA  CDR200t", 15, false, 19},  // 367
    {"YAMAHA  CDR4001c", 16, false, 27},  // 368
    {"YAMAHA  CRW4261", 15, false, 29},  // 369
    {"YAMAHA  CRW4261*", 16, false, 29},  // 370
    {"YAMAHA  CDR4001", 15, false, 27},  // 371
    {"YAMAHA  CDR400t", 15, false, 16},  // 372
    {"YAMAHA  CDR401c", 15, false, 16},  // 373
    {"YAMAHA  CDR401t", 15, false, 16},  // 374
    {"YAMAHA  CDR4001t", 16, false, 16},  // 375
    {"YAMAHA  CDR400c", 15, false, 16},  // 376
    {"TEAC    CD-R50S-000", 19, false, 12},  // 377
    {"JVC     XR-W2001", 16, false, 11},  // 378
    {"CARAVELLCDR-2X  TYPE II", 23, false, 11},  // 379
    {"TEAC    CD-R55S*", 16, false, 30},  // 380
    {"IODATA  SOCRATES", 16, false, 25},  // 381
    {"WPI     CDRW-622", 16, false, 25},  // 382
    {"PHILIPS CDD3814", 15, false, 25},  // 383
    {"PHILIPS CDD3801 CD-R/RW", 23, false, 25},  // 384
    {"PHILIPS PCA382RW IDE", 20, false, 25},  // 385
    {"IDE-CD  R/RW 4x2x24", 19, false, 54},  // 386
    {"ATAPI   CD-R/RW 4X2X30", 22, false, 25},  // 387
    {"ATAPI   CD-R/RW 4X2X24", 22, false, 25},  // 388
    {"ATAPI   CD-R/RW 2X2X6*", 22, false, 25},  // 389
    {"MITSBISHCDRW226I*", 17, false, 25},  // 390
    {"ATAPI   CD-R/RW CRW4232A", 24, false, 25},  // 391
    {"ATAPI   CD-R/RW 4X2X6", 21, false, 25},  // 392
    {"BTC     BCE 62IE*", 17, false, 25},  // 393
    {"OTI-975 SOCRATES*", 17, false, 25},  // 394
    {"CDWriterIDE2X2X24", 17, false, 25},  // 395
    {"TraxdataCDRW2224 Plus", 21, false, 25},  // 396
    {"CyberDrvCDRW602*", 16, false, 25},  // 397
    {"MITSBISHCDRW226*", 16, false, 28},  // 398
    {"PHILIPS OMNIWRITER26*", 21, false, 28},  // 399
    {"MTI     PLAYWRITE 8200", 22, false, 38},  // 400
    {"PLEXTOR CD-R   PX-R412?", 23, false, 38},  // 401
    {"LG      CD-RW CED-8081B", 23, false, 47},  // 402
    {"        6X4X24 SLIM CDRW", 24, false, 47},  // 403
    {"        4X4X20 SLIM CDRW", 24, false, 47},  // 404
    {"LG      CD-RW CED-8043B", 23, false, 52},  // 405
    {"LG      CD-RW CED-8045B", 23, false, 52},  // 406
    {"LG      CD-RW CED-8080B", 23, false, 47},  // 407
    {"        8X4X32 IDE CD-RW", 24, false, 47},  // 408
    {"LG      CD-RW CED-8082B", 23, false, 47},  // 409
    {"LG      CD-RW CED-8083B", 23, false, 47},  // 410
    {"LG      CD-RW CED-8084B", 23, false, 47},  // 411
    {"LG      CD-RW CED-8060B", 23, false, 47},  // 412
    {"        6X4X24 IDE CD-RW", 24, false, 47},  // 413
    {"        DRW4624", 15, false, 47},  // 414
    {"        DVD/CDRW RW9060", 23, false, 47},  // 415
    {"SANYO   CRD-RW900P", 18, false, 47},  // 416
    {"BACKPACKCD-REWRITER-4F", 22, false, 47},  // 417
    {"SANYO   CRD-RWF", 15, false, 47},  // 418
    {"JVC     XR-W4424", 16, false, 47},  // 419
    {"JVC     XR-W4424S", 17, false, 47},  // 420
    {"        DVD/RW 4X6X4X24", 23, false, 47},  // 421
    {"BACKPACKCD-REWRITER-4G", 22, false, 47},  // 422
    {"        6X4X24 SCSI CDRW", 24, false, 47},  // 423
    {"JVC     XR-W4424SB", 18, false, 47},  // 424
    {"SANYO   CRD-RW8X", 16, false, 47},  // 425
    {"RWD     XR-RW4424S", 18, false, 47},  // 426
    {"LACIE   CDRW-12432S", 19, false, 47},  // 427
    {"TEAC    CD-W54E", 15, false, 47},  // 428
    {"JVC     XR-W4424B", 17, false, 47},  // 429
    {"        CRS9624", 15, false, 47},  // 430
    {"GoldstarCD-RW CED-8123B", 23, false, 47},  // 431
    {"GoldstarCD-RW CED-8124B", 23, false, 47},  // 432
    {"GoldstarCD-RW CED-8125B", 23, false, 47},  // 433
    {"        CD-R/RW RW8040A", 23, false, 47},  // 434
    {"SAF     CD-RW4424A", 18, false, 47},  // 435
    {"        CRS9420", 15, false, 47},  // 436
    {"GoldstarCD-RW CED-8122B", 23, false, 47},  // 437
    {"        CRW8432", 15, false, 47},  // 438
    {"        CRW9420S", 16, false, 47},  // 439
    {"TOSHIBA*IPC5025A", 16, false, 47},  // 440
    {"        CRW9624S", 16, false, 47},  // 441
    {"SANYO   CRD-BP2", 15, false, 47},  // 442
    {"SANYO   CRD-BP900P", 18, false, 47},  // 443
    {"TORiSAN CD-RW CDW-U4424", 23, false, 47},  // 444
    {"        CD-R/RW RW8040S", 23, false, 47},  // 445
    {"maxell  MCD-RW64-24", 19, false, 47},  // 446
    {"SAF     CD-RW12432", 18, false, 47},  // 447
    {"IOMEGA  ZIP CD 650 8XI", 22, false, 47},  // 448
    {"IOMEGA  ZIP CD 650 6XC", 22, false, 47},  // 449
    {"GoldstarCD-RW CED-8081B", 23, false, 47},  // 450
    {"SAF     CD-RW4420P", 18, false, 47},  // 451
    {"SAF     CD-RW4424S", 18, false, 47},  // 452
    {"SAMSUNG CD-R/RW SW-206F", 23, false, 47},  // 453
    {"GoldstarCD-RW CED-8082B", 23, false, 47},  // 454
    {"GoldstarCD-RW CED-8083B", 23, false, 47},  // 455
    {"GoldstarCD-RW CED-8084B", 23, false, 47},  // 456
    {"GoldstarCD-RW CED-8085B", 23, false, 47},  // 457
    {"GoldstarCD-RW CED-8120B", 23, false, 47},  // 458
    {"GoldstarCD-RW CED-8121B", 23, false, 47},  // 459
    {"        ARW4420S", 16, false, 47},  // 460
    {"LG      CD-RW CED-8085B", 23, false, 47},  // 461
    {"WAITEC  WT3284", 14, false, 47},  // 462
    {"GoldstarCD-RW CED-8080B", 23, false, 47},  // 463
    {"DELTA   OIP-RW2004/B", 20, false, 47},  // 464
    {"Actima  ARW4420S", 16, false, 47},  // 465
    {"MEMTEK  CDRW4420", 16, false, 47},  // 466
    {"GoldstarCD-RW CED-8045B", 23, false, 52},  // 467
    {"WAITEC  WT2082", 14, false, 47},  // 468
    {"WAITEC  CD-R/RW 3284", 20, false, 47},  // 469
    {"LG      CD-RW CED-8120B", 23, false, 47},  // 470
    {"PLEXTOR CD-R   PX-W124TS", 24, false, 47},  // 471
    {"GENERIC CRD-BP900P", 18, false, 47},  // 472
    {"        RW7080A", 15, false, 47},  // 473
    {"GENERIC CRD-RW2", 15, false, 47},  // 474
    {"PLEXTOR CD-R   PX-W8432T", 24, false, 47},  // 475
    {"GENERIC CRD-BP2", 15, false, 47},  // 476
    {"QPS     CD-R   PX-W8432T", 24, false, 47},  // 477
    {"GENERIC CRD-RW8X", 16, false, 47},  // 478
    {"GoldstarCD-RW CED-8060B", 23, false, 47},  // 479
    {"QPS     XR-W4424SQ", 18, false, 47},  // 480
    {"CREATIVECD-RW RW4424E", 21, false, 47},  // 481
    {"GENERIC CRD-RWF", 15, false, 47},  // 482
    {"GoldstarCD-RW CED-8042B", 23, false, 52},  // 483
    {"COMPAQ  CD-RW  CW-7585", 22, false, 47},  // 484
    {"WDC     WDC12432SS", 18, false, 47},  // 485
    {"GoldstarCD-RW CED-8043B", 23, false, 52},  // 486
    {"MEMOREX CDRW6424S", 17, false, 47},  // 487
    {"GENERIC CRD-RW900P", 18, false, 47},  // 488
    {"        4X4X20 SCSI CDRW", 24, false, 47},  // 489
    {"MATSHITACDRW 4420-NB", 20, false, 47},  // 490
    {"MATSHITACDRRW02", 15, false, 47},  // 491
    {"        OIP-RW2004A", 19, false, 47},  // 492
    {"        OIP-PW2004A", 19, false, 47},  // 493
    {"MEMTEK  CDRW4420S", 17, false, 47},  // 494
    {"        4X4X20 IDE CD-RW", 24, false, 47},  // 495
    {"maxell  MCDRW8X4X32", 19, false, 47},  // 496
    {"LITE-ON LTR-1240", 16, false, 47},  // 497
    {"LITE-ON LTR-0840", 16, false, 47},  // 498
    {"        OEM-W141", 16, false, 47},  // 499
    {"LG      CD-RW CED-8125B", 23, false, 47},  // 500
    {"LG      CD-RW CED-8124B", 23, false, 47},  // 501
    {"LG      CD-RW CED-8123B", 23, false, 47},  // 502
    {"LG      CD-RW CED-8122B", 23, false, 47},  // 503
    {"LG      CD-RW CED-8121B", 23, false, 47},  // 504
    {"MEMOREX CDRW6424", 16, false, 47},  // 505
    {"YAMAHA  CRW8424E", 16, false, 47},  // 506
    {"MEMOREX CDRW4420S", 17, false, 47},  // 507
    {"MEMOREX CDRW4420", 16, false, 47},  // 508
    {"MEMOREX CDRW/DVD 6424-4", 23, false, 47},  // 509
    {"Memorex CDRW-4420S", 18, false, 47},  // 510
    {"MATSHITAUJDA310", 15, false, 47},  // 511
    {"YAMAHA  CRW8824E", 16, false, 47},  // 512
    {"        OME-W141", 16, false, 47},  // 513
    {"YAMAHA  CRW8824S", 16, false, 47},  // 514
    {"MEMOREX CD-RW 12432S", 20, false, 47},  // 515
    {"MEMOREX CD-RW4424", 17, false, 47},  // 516
    {"MELCO   CDRW-S8432", 18, false, 47},  // 517
    {"maxell  MDVDRW6424", 18, false, 47},  // 518
    {"RICOH   DVD/CDRW MP9060", 23, false, 47},  // 519
    {"RICOH   MP7080A", 15, false, 47},  // 520
    {"MELCO   CDRW-S4224", 18, false, 42},  // 521
    {"SONY    CD-RW   CRX50A", 22, false, 42},  // 522
    {"SONY    CD-RW  CRX55A", 21, false, 42},  // 523
    {"SONY    CD-R   CRX100E", 22, false, 42},  // 524
    {"SONY    CD-R   CRX080E", 22, false, 42},  // 525
    {"SONY    CD-R   ROX5004", 22, false, 42},  // 526
    {"SONY    CD-R   CRX510E", 22, false, 42},  // 527
    {"SONY    CD-R   CRX110E", 22, false, 42},  // 528
    {"SONY    CD-RW  CRX500E", 22, false, 42},  // 529
    {"PHILIPS PCRW804", 15, false, 35},  // 530
    {"ARCHOS  MINICDRW XS4424", 23, false, 35},  // 531
    {"ARCHOS  MINICDRW XS4432", 23, false, 35},  // 532
    {"ARCHOS  XS 4424", 15, false, 35},  // 533
    {"PHILIPS PCRW 406", 16, false, 35},  // 534
    {"WAITEC  WT2444EI", 16, false, 35},  // 535
    {"PHILIPS PCRW 506", 16, false, 35},  // 536
    {"MiniCDRWXS4432", 14, false, 35},  // 537
    {"MiniCDRWXS4424", 14, false, 35},  // 538
    {"MEMOREX CDRW 4432", 17, false, 35},  // 539
    {"MEMOREX CDRW 4424", 17, false, 35},  // 540
    {"ARTEC   FRISBY", 14, false, 35},  // 541
    {"Actima  ARW4424P", 16, false, 35},  // 542
    {"CyberDrvCW043D CD-R/RW", 22, false, 35},  // 543
    {"WAITEC  WT3244EI", 16, false, 35},  // 544
    {"NEWMAX  Taeil CDE-4432", 22, false, 35},  // 545
    {"ATAPI   CD-R/RW 6X4X32", 22, false, 35},  // 546
    {"Actima  G44P32", 14, false, 35},  // 547
    {"DYSAN   CDRW 4432", 17, false, 35},  // 548
    {"DYSAN   CDRW 4424", 17, false, 35},  // 549
    {"Actima  ARW4432P", 16, false, 35},  // 550
    {"PHILIPS CDD4801 CD-R/RW", 23, false, 35},  // 551
    {"WPI     CDRW-4432", 17, false, 35},  // 552
    {"Actima  G44A24", 14, false, 35},  // 553
    {"Actima  G44A32", 14, false, 35},  // 554
    {"Actima  G44P24", 14, false, 35},  // 555
    {"PHILIPS CDD4201 CD-R/RW", 23, false, 35},  // 556
    {"ATAPI   CD-R/RW 4X4X6", 21, false, 35},  // 557
    {"TraxdataCDRW4424 PLUS", 21, false, 35},  // 558
    {"IOMEGA  ZIPCD 650", 17, false, 35},  // 559
    {"        ARW4424P", 16, false, 35},  // 560
    {"        ARW4432P", 16, false, 35},  // 561
    {"BTC     BCE424IE", 16, false, 35},  // 562
    {"IMATION MINICDRW XS4424", 23, false, 35},  // 563
    {"        G44A24", 14, false, 35},  // 564
    {"IDE-CD  R/RW 4x4x32", 19, false, 54},  // 565
    {"IDE-CD  R/RW 4x4x30", 19, false, 54},  // 566
    {"SAMSUNG CD-R/RW SW-208B", 23, false, 35},  // 567
    {"SAMSUNG CD-R/RW SW-208F", 23, false, 35},  // 568
    {"SAMSUNG COMBO SM-304B", 21, false, 35},  // 569
    {"SAMSUNG COMBO SM-304F", 21, false, 35},  // 570
    {"IMATION MINICDRW XS4432", 23, false, 35},  // 571
    {"ATAPI   CD-R/RW 8X4X32A", 23, false, 35},  // 572
    {"ATAPI   CD-R/RW 4X4X24", 22, false, 35},  // 573
    {"ATAPI   CD-R/RW 4X4X30", 22, false, 35},  // 574
    {"ATAPI   CD-R/RW 6X4X30", 22, false, 35},  // 575
    {"TraxdataCDRW4432 PLUS", 21, false, 35},  // 576
    {"ATAPI   CD-R/RW 8X4X30", 22, false, 35},  // 577
    {"ATAPI   CD-R/RW CRW4432A", 24, false, 35},  // 578
    {"ATAPI   CD-R/RW CRW8432", 23, false, 35},  // 579
    {"ATAPI   CD-R/RW CRW8432A", 24, false, 35},  // 580
    {"        G44P32", 14, false, 35},  // 581
    {"        G44P24", 14, false, 35},  // 582
    {"        G44A32", 14, false, 35},  // 583
    {"ATAPI   CD-R/RW 8X4X24", 22, false, 35},  // 584
    {"SONY    CD-RW  CRX130E", 22, false, 49},  // 585
    {"SONY    CD-RW  CRX145E", 22, false, 69},  // 586
    {"MITSUMI CR-2600TE", 17, false, 21},  // 587
    {"MITSUMI CR-2801TE", 17, false, 21},  // 588
    {"MITSUMI CR-4801TS", 17, false, 41},  // 589
    {"BACKPACKCD-REWRITER-4D", 22, false, 21},  // 590
    {"BACKPACKCD-REWRITER-4C", 22, false, 21},  // 591
    {"PLASMON RF4100", 14, false, 9},  // 592
    {"TraxdataCRW2260 PRO", 19, false, 29},  // 593
    {"COMPAQ  CRD-8240B", 17, false, 25},  // 594
    {"CREATIVECD-RW RW8432E", 21, false, 44},  // 595
    {"SCSI-CD ReWritable-2x2x", 23, false, 37},  // 596
    {"SAF     CD-RW6424S", 18, false, 46},  // 597
    {"SAF   CD-RW4424A", 16, false, 25},  // 598
    {"IDE-CD  R/RW 2x2x24", 19, false, 54},  // 599
    {"PHILIPS PCA267CR", 16, false, 25},  // 600
    {"WPI     CDR-622", 15, false, 25},  // 601
    {"WPI     CDR-622     E1", 22, false, 25},  // 602
    {"WPI     CDRW-4424", 17, false, 25},  // 603
    {"        CRW9624", 15, false, 25},  // 604
    {"RWD     XR-RW4424", 17, false, 44},  // 605
    {"Memorex CDRW-4416S", 18, false, 46},  // 606
    {"YAMAHA  CRW8424S", 16, false, 40},  // 607
    {"OLYMPUS CDS620E", 15, false, 31},  // 608
    {"DYSAN   CRW-426", 15, false, 29},  // 609
    {"SONY    CD-RW  CRX145S", 22, false, 49},  // 610
    {"MITSUMI CR-4804TE USB", 21, false, 51},  // 611
    {"RICOH   RO1060C", 15, false, 24},  // 612
    {"HP      CD-Writer+ 9300", 23, false, 49},  // 613
    {"HP      CD-Writer+ 8200a", 24, false, 36},  // 614
    {"USB     CD-R/RW 4X4X6", 21, false, 35},  // 615
    {"TDK     CDRW8432", 16, false, 49},  // 616
    {"SAF     CD-RW4432A", 18, false, 39},  // 617
    {"RICOH   CD-R/RW MP7080A", 23, false, 46},  // 618
    {"HP      CD-Writer+ 8290", 23, false, 36},  // 619
    {"CREATIVECD-RW  RW8433E", 22, false, 44},  // 620
    {"GENERIC CRD-BP3", 15, false, 57},  // 621
    {"WAITEC  SHUTTLE", 15, false, 62},  // 622
    {"WAITEC  CD-R   WT3284", 21, false, 61},  // 623
    {"TOSHIBA DVD-ROM SD-R1002", 24, false, 60},  // 624
    {"MATSHITACD-RW  CW-7586", 22, false, 59},  // 625
    {"MATSHITACD-RW  CW-7586-B", 24, false, 59},  // 626
    {"MATSHITACD-RW  CW-7585", 22, false, 59},  // 627
    {"YAMAHA  CRW2100E", 16, false, 58},  // 628
    {"YAMAHA  CRW2100S", 16, false, 58},  // 629
    {"TEAC    CD-W512EB", 17, false, 56},  // 630
    {"AOPEN   CRW1232", 15, false, 56},  // 631
    {"        CRW1232", 15, false, 56},  // 632
    {"PLEXTOR CD-R   PX-W1210S", 24, false, 57},  // 633
    {"PLEXTOR CD-R   PX-W1210A", 24, false, 57},  // 634
    {"QPS     CD-R   PX-W1210A", 24, false, 57},  // 635
    {"        CD-R/RW RW7063A", 23, false, 46},  // 636
    {"RICOH   CD-R/RW MP7063A", 23, false, 46},  // 637
    {"SONY    CD-RW  CRX160E", 22, false, 63},  // 638
    {"CREATIVECD-RW RW8435E", 22, false, 49},  // 639
    {"CDWriterIDE8x4x32", 17, false, 49},  // 640
    {"        CRW9832", 15, false, 49},  // 641
    {"PHILIPS 4424 CDRW", 17, false, 53},  // 642
    {"IOMEGA  ZIPCDINT1536", 20, false, 47},  // 643
    {"CDWriterIDE4x4x24", 17, false, 54},  // 644
    {"CDWriterIDE4x4x32", 17, false, 54},  // 645
    {"BTC     BCE832IE", 16, false, 54},  // 646
    {"WPI     CDRW-8432i", 18, false, 54},  // 647
    {"CDWriterIDE8x4x40", 17, false, 54},  // 648
    {"BTC     BCE840IE", 16, false, 54},  // 649
    {"MELCO   CDRW-S4432", 18, false, 54},  // 650
    {"        ARW4424E", 16, false, 54},  // 651
    {"ACTIMA  ARW4424E", 16, false, 54},  // 652
    {"ACTIMA  ARW8432E", 16, false, 54},  // 653
    {"ACTIMA  ARW8432P", 16, false, 54},  // 654
    {"        ARW8432E", 16, false, 54},  // 655
    {"        ARW8432P", 16, false, 54},  // 656
    {"HP      CD-Writer+ 9100c", 24, false, 54},  // 657
    {"CANON   XS4424", 14, false, 54},  // 658
    {"Creative4X4X24 CDRW EXT", 23, false, 54},  // 659
    {"ARC     XS4424", 14, false, 54},  // 660
    {"ARC     XS8432", 14, false, 54},  // 661
    {"ARCHOS  MiniCDRW XS8432", 23, false, 54},  // 662
    {"CyberDrvCW017D CD-R/RW", 22, false, 54},  // 663
    {"CDWriterIDE8432", 15, false, 54},  // 664
    {"BTC     BCE833IE", 16, false, 54},  // 665
    {"HP      CD-Writer+ 9100ei", 25, false, 54},  // 666
    {"SONY    CRX0821", 15, false, 54},  // 667
    {"YAMAHA  CRW8824IX", 17, false, 50},  // 668
    {"WAITEC  CD-R WT2082", 19, false, 50},  // 669
    {"QPS     CD-R   PX-W124TS", 24, false, 50},  // 670
    {"TEAC    CD-W512E", 16, false, 50},  // 671
    {"MITSUMI CR-4805TE", 17, false, 51},  // 672
    {"TEAC    CD-W58E", 15, false, 50},  // 673
    {"RICOH   CD-R/RW MP7120A", 23, false, 50},  // 674
    {"        CD-R/RW RW7120A", 23, false, 50},  // 675
    {"RICOH   DVD/CDRW MP9120", 23, false, 50},  // 676
    {"        DVD/CDRW RW9120", 23, false, 50},  // 677
    {"CREATIVECD-RW RW8433E", 21, false, 50},  // 678
    {"E-IDE   CD-R/RW 12X10X32", 24, false, 50},  // 679
    {"Sanyo   CRD-BP3", 15, false, 43},  // 680
    {"Sanyo   CRD-BP1300P", 19, false, 56},  // 681
    {"GENERIC CRD-BP1300P", 19, false, 56},  // 682
    {"IOMEGA  ZIPCD3840INT", 20, false, 56},  // 683
    {"WPI     CDRW-12832", 18, false, 56},  // 684
    {"TDK     CDRW121032", 18, false, 56},  // 685
    {"TDK     CDRW121032X", 19, false, 56},  // 686
    {"IOMEGA  ZIPCD3840INT-A", 22, false, 56},  // 687
    {"SPINNCO CDR-Y2000", 17, false, 56},  // 688
    {"TEAC    CD-W512SB", 17, false, 56},  // 689
    {"SPINNCO DVDR-Y2000", 18, false, 56},  // 690
    {"CreativeCD-RW RW121032E", 23, false, 56},  // 691
    {"SAMSUNG CD-R/RW RW-208", 22, false, 46},  // 692
    {"MATSHITAUJDA330", 15, false, 46},  // 693
    {"        DVD/CDRW RW9060A", 24, false, 46},  // 694
    {"SAMSUNG CD-R/RW SW-207F", 23, false, 46},  // 695
    {"RICOH   CD-R/RW MP7083A", 23, false, 46},  // 696
    {"        CD-R/RW RW7083A", 23, false, 46},  // 697
    {"Memorex CDRW-6424S", 18, false, 46},  // 698
    {"TEAC    CD-W24E", 15, false, 59},  // 699
    {"ADDONICSCD-RW 2000", 18, false, 42},  // 700
    {"        CD-RW 446USB", 20, false, 42},  // 701
    {"Q-lity  CD-R/RW ECW-043", 23, false, 42},  // 702
    {"AOPEN   CRS446U", 15, false, 42},  // 703
    {"ATAPI   CD-R/RW 10X4X32", 23, false, 56},  // 704
    {"ATAPI   CD-R/RW 12X4X32", 23, false, 56},  // 705
    {"ATAPI   CD-R/RW 12X4X40", 23, false, 56},  // 706
    {"IDE-CD  R/RW 12x8x32", 20, false, 56},  // 707
    {"        CD-RW 8424E", 19, false, 49},  // 708
    {"SONY    CRX75L", 14, false, 49},  // 709
    {"SONY    CRX700E", 15, false, 49},  // 710
    {"MATSHITAUJDA320", 15, false, 49},  // 711
    {"MATSHITACDRRW03", 15, false, 49},  // 712
    {"GENERIC CDRRW03", 15, false, 49},  // 713
    {"ATAPI   CD-R/RW 6X4X24X", 23, false, 49},  // 714
    {"HP      CD-Writer+ 9100e", 24, false, 49},  // 715
    {"        CRW-ES4420", 18, false, 46},  // 716
    {"        VIN-ES4420", 18, false, 46},  // 717
    {"HP     CD-Writer+ 9500", 22, false, 49},  // 718
    {"SONY   CD-RW CRX160S", 20, false, 48},  // 719
    {"HP     CD-Writer+ 9600", 22, false, 48},  // 720
    {"LITE-ONLTR-1240B", 16, false, 47},  // 721
    {"maxell MCD-RW84-32", 18, false, 47},  // 722
    {"        CQ8040A", 15, false, 46},  // 723
    {"LITE-ON LTR-0841", 16, false, 46},  // 724
    {"WAITEC  WT824", 13, false, 39},  // 725
    {"HP      CD-Writer+ 9100b", 24, false, 49},  // 726
    {"LACIE   CDBP-12432A", 19, false, 47},  // 727
    {"GENERIC CRD-BP1400P", 19, false, 64},  // 728
    {"LITE-ON LTR-12101B", 18, false, 65},  // 729
    {"LITE-ON LTR-12102B", 18, false, 65},  // 730
    {"LITE-ON LTR-12101C", 18, false, 65},  // 731
    {"SAMSUNG CDRW/DVD SM-304B", 24, false, 59},  // 732
    {"SAMSUNG CDRW/DVD SM-308B", 24, false, 66},  // 733
    {"SAMSUNG CD-R/RW SW-408B", 23, false, 66},  // 734
    {"CyberDrvCW018D CD-R/RW", 22, false, 67},  // 735
    {"IOMEGA  ZIPCD1024INT-A", 22, false, 67},  // 736
    {"MITSUMI CR-4845TE", 17, false, 67},  // 737
    {"MITSUMI CR-48X5TE", 17, false, 67},  // 738
    {"IDE-CD  R/RW 8x4x32", 19, false, 54},  // 739
    {"TDK     CDRW161040X", 19, false, 68},  // 740
    {"IOMEGA  ZIPCD 650 USB", 21, false, 51},  // 741
    {"PLEXTOR CD-R   PX-W1610A", 24, false, 58},  // 742
    {"_NEC    NR-7700A", 16, false, 56},  // 743
    {"LG      CD-RW CED-8120B", 23, false, 70},  // 744
    {"GENERIC CRD-BP4", 15, false, 71},  // 745
    {"WAITEC  T-REX-EIDE", 18, false, 58},  // 746
    {"WAITEC  RAPTOR", 14, false, 57},  // 747
    {"_NEC    NR-7500A", 16, false, 72},  // 748
    {"SONY    CD-RW  CRX200E", 22, false, 63},  // 749
    {"PHILIPS PCRW1208", 16, false, 73},  // 750
};

}  // namespace scsi
