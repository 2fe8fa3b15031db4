#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets for lesson files, lesson packs and their
downloads into tests/fuzz/corpus/<target>/: the shipped course's challenge and quiz
files, resume records, pack lists and download records built from the shipped add-on
pack's list entry, and small ZIP archives of a pack item. Run it again after the
course or the pack's list entry changes; the output is the same on every run. Seeds
whose names start with "found-" are findings kept by hand and stay as they are."""

import io
import pathlib
import re
import shutil
import stat
import struct
import zipfile
import zlib

REPOSITORY = pathlib.Path(__file__).resolve().parents[2]
CORPUS = REPOSITORY / "tests" / "fuzz" / "corpus"
COURSE = REPOSITORY / "resources" / "Resources" / "Challenges" / "Brimvale"
ADD_ON = REPOSITORY / "resources" / "AddOnPacks" / "Low End"
PACK_ENTRY = ADD_ON / "pack-list-entry.xml"


# Inputs a fuzzer once found, kept by hand after the fault was mended; this script never
# writes or removes them.
KEPT_FINDING_PREFIX = "found-"


def target_folder(name):
    """The target's seed folder, emptied of every seed this script wrote before."""
    folder = CORPUS / name
    folder.mkdir(parents=True, exist_ok=True)
    for seed in folder.iterdir():
        if seed.name.startswith(KEPT_FINDING_PREFIX):
            continue
        if seed.is_dir():
            shutil.rmtree(seed)
        else:
            seed.unlink()
    return folder


def seed_name(index_file):
    lesson = index_file.parent.parent.name[:2] + " " + index_file.parent.name
    return re.sub(r"[^A-Za-z0-9]+", "-", lesson).strip("-").lower() + ".xml"


def lesson_files():
    return sorted(list(COURSE.glob("*/*/Index.xml")) + list(ADD_ON.glob("Challenges/Brimvale/*/*/Index.xml")))


def write_lesson_seeds():
    challenges = target_folder("ChallengeIndexFuzzer")
    quizzes = target_folder("QuizFileFuzzer")
    for index_file in lesson_files():
        text = index_file.read_text(encoding="utf-8")
        folder = quizzes if "<quiz" in text else challenges
        shutil.copyfile(index_file, folder / seed_name(index_file))


def write_progress_seeds():
    folder = target_folder("ChallengeProgressFuzzer")
    records = {
        "fresh": (4, '<progress presetCount="0" isRetrying="0"><randInts p0="2" p1="0" p2="3" p3="1"/>'
                     '<retries/><scores p0="0" p1="0" p2="0" p3="0"/></progress>'),
        "half-way": (4, '<progress presetCount="2" isRetrying="0"><randInts p0="3" p1="1" p2="0" p3="2"/>'
                        '<retries p0="1"/><scores p0="3" p1="1.5" p2="0" p3="0"/></progress>'),
        "retrying": (3, '<progress presetCount="4" isRetrying="1"><randInts p0="0" p1="2" p2="1"/>'
                        '<retries p0="2" p1="0"/><scores p0="2" p1="3" p2="0.5"/></progress>'),
        "finished": (2, '<progress presetCount="2" isRetrying="0"><randInts p0="1" p1="0"/>'
                        '<retries/><scores p0="3" p1="2"/></progress>'),
    }
    for name, (patch_count, record) in records.items():
        (folder / (name + ".bin")).write_bytes(bytes([patch_count]) + record.encode("utf-8"))


def pack_entry():
    text = PACK_ENTRY.read_text(encoding="utf-8")
    return re.sub(r"<!--.*?-->\s*", "", text[text.index("<item"):], flags=re.S).strip()


def write_pack_list_seeds():
    folder = target_folder("PackListFuzzer")
    entry = pack_entry().replace('url="', 'url="https://packs.example/')
    built_in = ('<item name="Brimvale" displayName="Brimvale" version="1"><installGroup dir="library" path="Challenges">'
                '<installItem name="Brimvale" url="https://packs.example/Brimvale.zip" size="1"/></installGroup></item>')
    presets = ('<item name="Pads" displayName="Pad Presets" version="3" minimumVornixVersion="16000" description="Pads.">'
               '<installGroup dir="globalPresets" path="">'
               '<installItem name="Warm Pad" fileExtension="xml" copyTo="documents" '
               'url="https://packs.example/Warm Pad.zip" size="0.001"/></installGroup>'
               '<installGroup dir="documents" path="Vornix/Videos">'
               '<installItem name="Pads" makeDir="Pad Videos" url="https://packs.example/Pads.zip" size="2.5"/>'
               '</installGroup></item>')
    lists = {
        "low-end": [entry],
        "with-built-in": [built_in, entry],
        "presets-and-videos": [presets, entry.replace('version="100"', 'version="101"')],
        "empty": [],
    }
    for name, packs in lists.items():
        (folder / (name + ".xml")).write_text("<download>" + "".join(packs) + "</download>\n", encoding="utf-8")


def installed_record(version, groups_installed):
    """The record of the Low End pack with the first `groups_installed` groups' items installed."""
    entry = pack_entry()
    head = entry[:entry.index(">") + 1].replace('version="100"', 'version="%d"' % version)
    groups = re.findall(r"<installGroup[^>]*>.*?</installGroup>", entry, flags=re.S)
    recorded = []
    for number, group in enumerate(groups):
        opening = group[:group.index(">") + 1]
        items = re.findall(r"<installItem[^>]*/>", group)
        if number < groups_installed:
            items = [re.sub(r'size="([0-9.]+)"', lambda m: 'size="%g"' % (float(m.group(1)) * 1.04), item)
                     for item in items]
            recorded.append(opening + "".join(items) + "</installGroup>")
        else:
            recorded.append(opening + "</installGroup>")
    return head + "".join(recorded) + "</item>"


def write_download_record_seeds():
    folder = target_folder("DownloadRecordFuzzer")
    tracker = '<NewPackTracker><pack name="Low End"/></NewPackTracker>'
    records = {
        "installed": installed_record(100, 99) + tracker,
        "partly-installed": installed_record(100, 2) + tracker,
        "older-version": installed_record(90, 99).replace('<item ', '<item lastNotifiedVersion="95" ', 1) + tracker,
        "empty": "",
        "tracker-only": tracker,
        # An update cut short: the master folder it replaced and a group it emptied wait to go back,
        # a lesson it brought is marked as its own, and a preset copy is noted with its item.
        "pending-update": installed_record(100, 2).replace(
            '<installItem name="05 Bass Waves"',
            '<installItem installedByUpdate="true" copiedTo="documents" copiedWhereNothingStood="true" '
            'name="05 Bass Waves"', 1)
        + '<pendingUpdate pack="Low End" fromVersion="90">'
          '<replacedItem name="Low End" url="Challenges/Low End-90.zip" size="0.0104" position="0" '
          'dir="library" path="Challenges"/>'
          '<replacedGroup dir="documents" path="Low End/Presets" position="7"/></pendingUpdate>' + tracker,
        # A swap a kill cut short: the new version's master file staged, the old one waiting to
        # go, a student's preset kept beside the pack's, and a move that tries to leave its folder.
        "swap-under-way": installed_record(90, 99)
        + '<pendingUpdate pack="Low End" toVersion="100" phase="swapping">'
          '<stagedItem dir="library" path="Challenges" name="Low End" url="Challenges/Low End-100.zip" size="0.0104"/>'
          '<newItem name="Low End" version="100"><installGroup dir="library" path="Challenges">'
          '<installItem name="Low End" url="Challenges/Low End-100.zip" size="0.0104"/></installGroup></newItem>'
          '<move key="library" from="installed" fromPath="Challenges/Low End" to="old" toPath="Challenges/Low End"/>'
          '<move key="globalPresets" from="installed" fromPath="Bass" to="installed" toPath="Bass (your own)"/>'
          '<move key="library" from="new" fromPath="Challenges/Low End" to="installed" toPath="Challenges/Low End" '
          'required="true"/>'
          '<move key="library" from="old" fromPath="../../keep.txt" to="installed" toPath="keep.txt"/>'
          '</pendingUpdate>' + tracker,
        "undoing": installed_record(90, 99)
        + '<pendingUpdate pack="Low End" toVersion="100" phase="undoing">'
          '<move key="library" from="installed" fromPath="Challenges/Low End" to="old" toPath="Challenges/Low End"/>'
          '</pendingUpdate>' + tracker,
    }
    for name, body in records.items():
        (folder / (name + ".xml")).write_text('<?xml version="1.0" encoding="UTF-8"?>\n<downloads>' + body
                                               + "</downloads>\n", encoding="utf-8")


def zip_bytes(entries):
    """A ZIP archive made on Unix of (name, data, method) entries; a fourth element, when given,
    sets other fields of the entry's ZipInfo (its host, attributes or extra fields)."""
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as archive:
        for name, data, method, *fields in entries:
            info = zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0))
            info.compress_type = method
            info.create_system = 3
            kind = stat.S_IFDIR | 0o755 if name.endswith("/") else stat.S_IFREG | 0o644
            info.external_attr = kind << 16
            for field, value in (fields[0] if fields else {}).items():
                setattr(info, field, value)
            archive.writestr(info, data)
    return buffer.getvalue()


def unicode_path_field(stored_name, true_name):
    """Info-ZIP's Unicode Path extra field: version 1, the CRC-32 of the stored name, the UTF-8 name."""
    data = struct.pack("<BI", 1, zlib.crc32(stored_name)) + true_name.encode("utf-8")
    return struct.pack("<HH", 0x7075, len(data)) + data


def ms_dos_zip_bytes(names):
    """A ZIP archive of entries made on MS-DOS without the UTF-8 flag, given as {placeholder: stored
    name}, folders where the name ends in "/". Python flags names beyond ASCII, so each entry is
    written under its ASCII placeholder of the same length, whose bytes are then patched, the longest
    first (a folder's placeholder begins those of the names in it)."""
    ms_dos = {"create_system": 0, "external_attr": 0x20}
    archive = zip_bytes([(placeholder.decode(), b"" if placeholder.endswith(b"/") else b"x", zipfile.ZIP_STORED,
                          dict(ms_dos, external_attr=0x10) if placeholder.endswith(b"/") else ms_dos)
                         for placeholder in names])
    for placeholder in sorted(names, key=len, reverse=True):
        assert len(placeholder) == len(names[placeholder])
        archive = archive.replace(placeholder, names[placeholder])
    return archive


def write_archive_seeds():
    """Archives of the item "Pack", the name the archive target installs."""
    folder = target_folder("ArchiveInstallFuzzer")
    stored, deflated = zipfile.ZIP_STORED, zipfile.ZIP_DEFLATED
    lesson = (COURSE / "01 First Sounds" / "01 Meet the Oscillator" / "Index.xml").read_bytes()
    archives = {
        "lesson-folder": [("Pack/", b"", stored), ("Pack/Index.xml", lesson, deflated),
                          ("Pack/Presets/", b"", stored), ("Pack/Presets/Reset.xml", b"<preset/>", stored),
                          ("Pack/Midi/Low Riff.mid", b"MThd\0\0\0\x06\0\0\0\x01\0\x60", stored)],
        "single-file": [("Pack", b"<master/>\n" * 20, deflated)],
        "with-other-entries": [("Other/readme.txt", b"not this item", deflated),
                               ("Pack/a.txt", b"a", stored), ("Pack/b/c.txt", b"c" * 300, deflated)],
        "without-own-entry": [("Elsewhere/a.txt", b"a", stored)],
        # The fields the reader looks at beyond the name: the Unicode Path field of a name stored
        # lossily on NTFS (host 11), folders marked by their Unix mode or MS-DOS attribute alone,
        # and data Info-ZIP read from a pipe (FIFO mode 010600).
        "unicode-path-field": [("Pxck/a.txt", b"a", stored,
                                {"create_system": 11, "external_attr": 0x20,
                                 "extra": unicode_path_field(b"Pxck/a.txt", "Pack/a.txt")})],
        "folders-by-attributes": [("Pack", b"", stored, {"external_attr": (stat.S_IFDIR | 0o755) << 16}),
                                  ("Pack\\b", b"", stored, {"create_system": 0, "external_attr": 0x10}),
                                  ("Pack/b/c.txt", b"c", stored)],
        "fifo-from-pipe": [("Pack/", b"", stored), ("Pack/a.mid", b"MThd", deflated,
                                                     {"external_attr": (stat.S_IFIFO | 0o600) << 16})],
    }
    for name, entries in archives.items():
        (folder / (name + ".zip")).write_bytes(zip_bytes(entries))
    # An entry name whose last character is cut short: the bytes are patched in, as a ZIP
    # writer only writes valid names.
    cut_short = zip_bytes([("Pack", b"<master/>", deflated), ("Pack/abcd", b"x", stored)])
    (folder / "entry-name-not-utf8.zip").write_bytes(cut_short.replace(b"Pack/abcd", b"Pack/\xd2\xb7\xe3\xb2"))
    # A self-extractor stub before an archive whose offsets do not count it.
    (folder / "bytes-before-archive.zip").write_bytes(b"#!/bin/sh\nexit 0\n" + zip_bytes(archives["lesson-folder"]))
    # A lone Latin-1 byte as a whole folder name: once enough to overflow the stack.
    latin1 = zip_bytes([("Pack/~/a", b"x", stored)])
    (folder / "entry-name-latin1.zip").write_bytes(latin1.replace(b"Pack/~/a", b"Pack/\xfc/a"))
    # "/" before every name, as Node's archiver writes it given namePrependSlash; and names that go
    # on to another "/" or to ".." after it.
    (folder / "leading-slash.zip").write_bytes(zip_bytes(
        [("/Pack/", b"", stored), ("/Pack/Index.xml", lesson, deflated), ("/Pack/b/c.txt", b"c", stored)]))
    (folder / "leading-slash-then-more.zip").write_bytes(zip_bytes(
        [("/Pack/a.txt", b"a", stored), ("//Pack/d.txt", b"d", stored), ("/../Pack/e.txt", b"e", stored)]))
    # Names made on MS-DOS without the UTF-8 flag whose UTF-8 holds only signs beyond the Latin
    # letters (an en dash, curly quotes, an emoji), and beside them a code page 850 name whose bytes
    # are UTF-8 too ("Íñigo" is D6 A4 ...); the bytes are patched in, as Python flags such names.
    (folder / "ms-dos-utf8-signs.zip").write_bytes(ms_dos_zip_bytes(
        {b"Pack/Ritmo --- swing.txt": "Pack/Ritmo \u2013 swing.txt".encode("utf-8"),
         b"Pack/---Citas---/": "Pack/\u201cCitas\u201d/".encode("utf-8"),
         b"Pack/---- Piano.txt": "Pack/\U0001f3b9 Piano.txt".encode("utf-8"),
         b"Pack/--igo.txt": "Pack/\u00cd\u00f1igo.txt".encode("cp850")}))
    # Code page 850 names whose bytes are UTF-8 of a Cyrillic letter among Latin ones (the Faroese
    # "ð" before "á" and "ø"), and UTF-8 names in Hebrew and Armenian whose bytes read as code page
    # 850's accented capitals and small letters.
    (folder / "ms-dos-faroese-hebrew-armenian.zip").write_bytes(ms_dos_zip_bytes(
        {b"Pack/Ey--lv/": "Pack/Ey\u00f0\u00e1lv/".encode("cp850"),
         b"Pack/Ey--lv/mi--ld.txt": "Pack/Ey\u00f0\u00e1lv/mi\u00f0\u00f8ld.txt".encode("cp850"),
         b"Pack/--------.txt": "Pack/\u05d4\u05d5\u05d3\u05d5.txt".encode("utf-8"),
         b"Pack/----.txt": "Pack/\u0585\u0580.txt".encode("utf-8")}))
    # Code page 850 names whose bytes are UTF-8 of an Armenian letter among Latin ones ("SUÍÇA",
    # "Íédere") or of a Hebrew accent ("FRÍØKI"), beside an Armenian folder of UTF-8 names.
    (folder / "ms-dos-capitals-armenian.zip").write_bytes(ms_dos_zip_bytes(
        {b"Pack/SU--A.txt": "Pack/SU\u00cd\u00c7A.txt".encode("cp850"),
         b"Pack/--dere.txt": "Pack/\u00cd\u00e9dere.txt".encode("cp850"),
         b"Pack/FR--KI.TXT": "Pack/FR\u00cd\u00d8KI.TXT".encode("cp850"),
         b"Pack/----/": "Pack/\u0585\u0580/".encode("utf-8"),
         b"Pack/----/a.txt": "Pack/\u0585\u0580/a.txt".encode("utf-8")}))
    # Packs zipped by real archivers, each storing the Spanish names its own way: with and without
    # the UTF-8 flag, behind "./" or "/", decomposed, in Latin-1, in code page 437 or 850, in UTF-8
    # from MS-DOS hosts (also with only dashes, quotes and an emoji beyond ASCII, beside a code page
    # 850 name added later, and in Greek, Cyrillic, Chinese, Japanese, Korean, Thai, Hindi, Hebrew,
    # Arabic and IPA, decomposed beside composed), with "\" from Windows, in the Unicode Path field; folders without
    # "/", data from a pipe, a self-extractor; and the packs that must be refused, for their method,
    # encryption, file type, CRC, a folder that holds data, ZIP64 or a stub their offsets do not
    # count (made by the scripts beside them).
    for archive in sorted((REPOSITORY / "tests" / "fixtures" / "archives").rglob("*.zip")):
        shutil.copyfile(archive, folder / ("archiver-" + archive.name))


def variable_length(value):
    groups = [value & 0x7F]
    while value > 0x7F:
        value >>= 7
        groups.insert(0, (value & 0x7F) | 0x80)
    return bytes(groups)


def midi_track(events):
    """An "MTrk" chunk of (tick, message bytes) in tick order, ended by an end-of-track event."""
    payload, last = b"", 0
    for tick, message in events:
        payload += variable_length(tick - last) + bytes(message)
        last = tick
    payload += b"\0\xff\x2f\0"
    return b"MTrk" + struct.pack(">I", len(payload)) + payload


def midi_header(file_format, tracks, time_format, extra=0):
    return b"MThd" + struct.pack(">IHHh", 6 + extra, file_format, tracks, time_format) + b"\0" * extra


def write_midi_seeds():
    """MIDI files shaped as other programs write them, beside the hand-made seeds."""
    folder = CORPUS / "MidiClipLoadFuzzer"
    folder.mkdir(parents=True, exist_ok=True)
    name = [0xFF, 0x03, 5] + list(b"Songs")
    tempo = [0xFF, 0x51, 3, 0x07, 0xA1, 0x20]
    reset = [0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7]
    conductor = midi_track([(0, name), (0, tempo), (0, reset)])
    lead = midi_track([(0, [0x90, 60, 100]), (480, [0x80, 60, 0]), (480, [0x90, 60, 100]), (480, [0x80, 60, 0]),
                       (960, [0x90, 64, 90]), (1440, [0x80, 64, 0])])
    bass = midi_track([(240, [0x91, 48, 100]), (720, [0x81, 48, 0])])
    unknown = b"XTRA" + struct.pack(">I", 3) + b"\1\2\3"
    (folder / "format1-three-tracks.mid").write_bytes(
        midi_header(1, 3, 480, 4) + unknown + conductor + lead + bass + b"\0\0MT")
    song = midi_header(1, 3, 480) + conductor + lead + bass
    body = (b"RMID" + b"data" + struct.pack("<I", len(song)) + song + b"\0" * (len(song) % 2)
            + b"LIST" + struct.pack("<I", 12) + b"INFOICMT" + struct.pack("<I", 0))
    (folder / "riff.mid").write_bytes(b"RIFF" + struct.pack("<I", len(body)) + body)
    drop_frame = -(29 << 8) | 100
    (folder / "smpte-drop-frame.mid").write_bytes(
        midi_header(0, 1, drop_frame) + midi_track([(0, [0x90, 60, 100]), (3000, [0x80, 60, 0])]))
    # Data bytes past 127, as some tablature files carry them: velocities, under a running
    # status too, a note number, a controller and a pitch bend.
    (folder / "data-bytes-over-127.mid").write_bytes(
        midi_header(0, 1, 480) + midi_track([(0, [0x90, 60, 204]), (240, [64, 255]), (480, [0x80, 60, 0xC8]),
                                             (480, [0x80, 64, 0]), (600, [0xB0, 7, 0xFF]), (720, [0xE0, 0x80, 0xFF]),
                                             (960, [0x91, 0xFF, 90]), (1440, [0x81, 0xFF, 0])]))


if __name__ == "__main__":
    write_lesson_seeds()
    write_progress_seeds()
    write_pack_list_seeds()
    write_download_record_seeds()
    write_archive_seeds()
    write_midi_seeds()
