# SPDX-FileCopyrightText: 2026 The Ruvelka developers
# SPDX-License-Identifier: MIT
"""The front page and the manual as a reader follows them: every relative link in README.md and
docs/ leads to a file of the project, and a link to a heading (page.md#heading) to a heading of
that page, named as GitHub names its headings' anchors."""

import functools
import glob
import os
import re
import unittest

SOURCE_DIR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
PAGES = [os.path.join(SOURCE_DIR, "README.md")] + sorted(
    glob.glob(os.path.join(SOURCE_DIR, "docs", "*.md")))
# [text](target) and ![text](target), outside code (a target may carry a "title"), and the
# pictures of <img src="target">.
LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)|<img\s[^>]*src=\"([^\"]+)\"")
FENCE = re.compile(r"^```.*?^```", re.S | re.M)
CODE = re.compile(r"`[^`\n]*`")


@functools.cache
def anchors(path):
    """The anchors of a Markdown page's headings, as GitHub makes them: lower case, the
    punctuation but hyphens dropped, spaces made hyphens; a repeated one numbered."""
    with open(path, encoding="utf-8") as f:
        text = FENCE.sub("", f.read())
    made, seen = set(), {}
    for heading in re.findall(r"^#{1,6}\s+(.+?)\s*#*\s*$", text, re.M):
        slug = re.sub(r"[^\w\- ]", "", heading.lower()).replace(" ", "-")
        count = seen.get(slug, 0)
        seen[slug] = count + 1
        made.add(slug if count == 0 else f"{slug}-{count}")
    return made


def links(path):
    with open(path, encoding="utf-8") as f:
        text = CODE.sub("", FENCE.sub("", f.read()))
    return [target for found in LINK.findall(text) for target in found if target
            and not re.match(r"^[a-z][a-z0-9+.-]*:", target)]


class LinksTest(unittest.TestCase):
    def test_every_link_leads_somewhere(self):
        for page in PAGES:
            for target in links(page):
                with self.subTest(page=os.path.relpath(page, SOURCE_DIR), link=target):
                    path, _, anchor = target.partition("#")
                    file = os.path.normpath(os.path.join(os.path.dirname(page), path)) \
                        if path else page
                    self.assertTrue(file.startswith(SOURCE_DIR + os.sep)
                                    and os.path.exists(file), f"no file {file}")
                    if anchor:
                        self.assertIn(anchor, anchors(file), f"no heading #{anchor} in "
                                      f"{os.path.relpath(file, SOURCE_DIR)}")

    def test_every_page_is_reached_from_the_front_page(self):
        reached = {os.path.normpath(os.path.join(SOURCE_DIR, target.partition("#")[0]))
                   for target in links(PAGES[0])}
        for page in PAGES[1:]:
            self.assertIn(page, reached, f"the front page does not link {page}")


if __name__ == "__main__":
    unittest.main()
