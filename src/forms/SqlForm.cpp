#include "forms/Pages.h"

using namespace Qt::StringLiterals;

namespace {

enum Lines { SingleLine, MultiLine };

ControlSpec radio(const QString &name, const QString &caption, QRect geometry)
{
    return {.kind = ControlKind::RadioButton, .name = name, .parent = u"分组框14"_s, .geometry = geometry,
            .text = caption};
}

// A snippet holder: hidden at the right end of the group, it keeps one fragment byte for byte,
// line breaks included, whether or not it is a multi-line box.
ControlSpec holder(const QString &name, QRect geometry, Lines lines, const QString &text)
{
    return {.kind = ControlKind::EditBox, .name = name, .parent = u"分组框14"_s, .geometry = geometry, .text = text,
            .visible = false, .multiLine = lines == MultiLine, .border = Border::Single};
}

} // namespace

QList<ControlSpec> SqlPageControls()
{
    return {
        {.kind = ControlKind::GroupBox, .name = u"分组框14"_s, .parent = {}, .geometry = {10, 32, 600, 244},
         .text = u"常用SQL"_s},
        {.kind = ControlKind::GroupBox, .name = u"分组框15"_s, .parent = {}, .geometry = {11, 276, 600, 200}},
        {.kind = ControlKind::EditBox, .name = u"编辑框_SQL"_s, .parent = u"分组框15"_s, .geometry = {4, 13, 590, 179},
         .multiLine = true, .scrollBar = true, .border = Border::Sunken},

        radio(u"单选框_内容统计"_s, u"常用内容统计"_s, {56, 33, 185, 16}),
        radio(u"单选框_内容统计2"_s, u"推荐会员（带用户头像）"_s, {56, 62, 185, 16}),
        radio(u"单选框_内容统计5"_s, u"会员积分排行"_s, {56, 91, 185, 16}),
        radio(u"单选框_内容统计10"_s, u"最新加入企业及企业所属行业"_s, {56, 120, 222, 16}),
        radio(u"单选框_内容统计9"_s, u"企业最新产品调用方法（图片+标题）"_s, {56, 149, 222, 16}),
        radio(u"单选框_内容统计11"_s, u"推荐企业 包含企业简介"_s, {56, 178, 150, 16}),
        radio(u"单选框_内容统计7"_s, u"会员发布的最新10条文档"_s, {56, 208, 158, 16}),
        radio(u"单选框_内容统计12"_s, u"清空文章中关键字字段"_s, {312, 32, 150, 16}),
        radio(u"单选框_内容统计4"_s, u"文章内容批量替换SQL语句"_s, {312, 64, 161, 16}),
        radio(u"单选框_UCenterHome会员"_s, u"UCenter Home会员调用（带头像）"_s, {312, 96, 206, 16}),
        radio(u"单选框_内容统计1"_s, u"UCHOME最新日志"_s, {312, 128, 118, 16}),
        radio(u"单选框_内容统计8"_s, u"调用Discuz论坛附件带图片的贴子"_s, {312, 160, 206, 16}),
        radio(u"单选框_内容统计3"_s, u"dz论坛最新主题"_s, {312, 192, 118, 16}),

        holder(u"编辑框_清空文章中关键字字段"_s, {542, 76, 48, 24}, SingleLine,
               u"update dede_archives set keywords=''"_s),
        holder(u"编辑框_内容统计"_s, {534, 84, 56, 16}, MultiLine,
               u"·共有文章：** 篇 \r\n"
               u"{dede:sql sql=\"select count(*) as c from dede_archives where channel=1\"}·共有文章：[field:c /]篇{/dede:sql} \r\n"
               u"·共有图集：** 个 \r\n"
               u"{dede:sql sql=\"select count(*) as c from dede_archives where channel=2\"}·共有图集：[field:c /]个{/dede:sql} \r\n"
               u"·共有软件：** 个 \r\n"
               u"{dede:sql sql=\"select count(*) as c from dede_archives where channel=3\"}·共有软件：[field:c /]个{/dede:sql} \r\n"
               u"·共有评论：**条 \r\n"
               u"{dede:sql sql=\"select count(*) as c from dede_feedback\"}·共有评论：[field:c /]条{/dede:sql} \r\n"
               u"·共有会员：**名 \r\n"
               u"{dede:sql sql=\"select count(mid) as c from dede_member \"}·共有会员：[field:c /]名{/dede:sql} \r\n"
               u"·文章阅读：** 人次 \r\n"
               u"{dede:sql sql=\"select sum(click) as c from dede_archives\"}文章阅读：[field:c /]人次{/dede:sql} \r\n"
               u"·今日更新：**篇 \r\n"
               u"{dede:sql sql=\"SELECT count( * ) AS c FROM dede_archives WHERE pubdate > UNIX_TIMESTAMP( CURDATE( ) ) \"}今日更新：[field:c /]篇{/dede:sql}\r\n"
               u"总共留言：{dede:sql sql=\"select count(*) as cc From dede_guestbook\"}[field:cc/]{/dede:sql}条"_s),
        // The default avatar and the smiley are pictures on the DedeCMS community forum.
        holder(u"编辑框_推荐会员"_s, {550, 100, 40, 32}, SingleLine,
               u"{dede:sql sql=\"SELECT mid,mtype,userid,uname,matt,face\r\n"
               u"FROM dede_member \r\n"
               u"where matt = 1 and mtype='个人'\r\n"
               u"LIMIT 0 , 10\"} \r\n"
               u"头像：<img src=\"[field:face runphp='yes'] \r\n"
               u"if(!@me)@me = 'https://bbs.dedecms.com/attachment/upload/87/11787.gif'; \r\n"
               u"[/field:face]\" /> \r\n"
               u"用户名：<a href='[field:global name='cfg_cmspath'/]/member/?[field:userid/]/'>[field:uname/]</a> \r\n"
               u"{/dede:sql} \r\n"
               u"\r\n"
               u"[field:face runphp='yes'] \r\n"
               u"if(!@me)@me = 'https://bbs.dedecms.com/p_w_picpath/post/smile/default/14.gif'; \r\n"
               u"[/field:face] \r\n"
               u"为用户头像图片 \r\n"
               u"[img]https://bbs.dedecms.com/attachment/upload/87/11787.gif[/img] \r\n"
               u"\r\n"
               u"是如果用户头像为空的话要显示的图像 这个大家自己改吧"_s),
        holder(u"编辑框_文章内容批量替换"_s, {518, 116, 72, 24}, SingleLine,
               u"update `dede_addonarticle` set body=REPLACE(body,'论坛','社区') where body like \"%论坛%\" \r\n"
               u"以上SQL语句作用是查找所有文章带有“论坛”的词组，并将论坛替换为“社区”"_s),
        holder(u"编辑框_会员积分排行"_s, {550, 124, 40, 24}, SingleLine,
               u"{dede:sql sql=\"Select mid,userid,uname,scores From dede_member order by scores desc limit 0,10\"} \r\n"
               u"<dd><span class=\"name\"><a href='[field:global name='cfg_cmspath'/]/member/?[field:userid/]/'>[field:uname/]</a> \r\n"
               u"</span><span class=\"jifen\">积分[field:scores/]</span></dd> \r\n"
               u"{/dede:sql} "_s),
        holder(u"编辑框_编辑框_UCenterHome会员"_s, {542, 140, 48, 32}, SingleLine,
               u"{dede:sql sql=\"SELECT * FROM `uchome_space` WHERE `avatar` =1 LIMIT 0 , 10\"} \r\n"
               u"<a href=\"你安装UCenter Home的地址/space.php?uid=[field:uid/]\"> \r\n"
               u"<img src='你安装UCenter的地址/avatar.php?uid=[field:uid/]&size=[field:small/]' border='0' width='99' height='88' > \r\n"
               u"<br /> \r\n"
               u"[field:username/]</a> \r\n"
               u"{/dede:sql} "_s),
        holder(u"编辑框_企业及企业所属行业"_s, {534, 148, 56, 24}, SingleLine,
               u"{dede:sql sql=\"SELECT m.mid,m.mtype,m.userid,m.matt,c.mid,c.company,c.comface,d.ename,d.evalue,d.egroup FROM dede_sys_enum as d ,dede_member as m left join dede_member_company c on m.mid = c.mid where m.mtype ='企业' and m.matt = 1 and c.vocation=d.evalue and d.egroup='vocation' LIMIT 0 , 10\"} \r\n"
               u"[field:company/] \r\n"
               u"[field:ename/] \r\n"
               u"{/dede:sql} "_s),
        // Each entry links to the writer's space page on the DedeCMS web site.
        holder(u"编辑框_UCHOME最新日志"_s, {534, 156, 56, 32}, SingleLine,
               u"{dede:sql sql=\"Select subject,viewnum,blogid,uid From uchome_blog order by blogid desc limit 0,8\"} \r\n"
               u"<li><A href=\"https://www.dedecms.com/space.php?uid=[field:uid/]&do=blog&id=[field:blogid/]\">[field:subject function=\"cn_substr('@me',24)\" /]</A></li> \r\n"
               u"{/dede:sql}"_s),
        holder(u"编辑框_企业最新产品"_s, {534, 172, 56, 24}, SingleLine,
               u"{dede:sql sql=\"SELECT a.id,a.litpic,a.title FROM dede_addonshop p left join dede_archives a on a.id = p.aid order by a.id desc LIMIT 0 , 4\"} \r\n"
               u"<li><div><a href=\"/plus/view.php?aid=[field:aid/]\" title=\"[field:title/]\"><img src=\"[field:litpic/]\" alt=\"[field:title/]\"/></a></div><a href=\"/plus/view.php?aid=[field:aid/]\" title=\"[field:title/]\">[field:title/]</a></li> \r\n"
               u"{/dede:sql} "_s),
        holder(u"编辑框_推荐企业包含企业简介"_s, {558, 196, 32, 24}, SingleLine,
               u"{dede:sql sql=\"SELECT m.userid,m.comname,c.cominfo \r\n"
               u"FROM #@__member m left join #@__member_cominfo c on m.ID = c.id \r\n"
               u"where m.type = 1 and m.matt = 1 \r\n"
               u"LIMIT 0 , 5\"} \r\n"
               u"\r\n"
               u"企业名称：<a href='[field:global name='cfg_cmspath'/]/member/?[field:userid/]/'>[field:comname/]</a> \r\n"
               u"企业简介：[field:cominfo function=\"cn_substr(ClearHtml(@me),100)\"/] \r\n"
               u"{/dede:sql}"_s),
        holder(u"编辑框_Discuz论坛附件带图片"_s, {550, 212, 40, 24}, SingleLine,
               u"{dede:sql sql=\"SELECT` cdb_p_w_uploads`.`aid`, `cdb_p_w_uploads`.`p_w_upload`,`cdb_threads`.`tid`, `cdb_threads`.`fid`, `cdb_threads`.`subject` FROM `cdb_p_w_uploads` LEFT JOIN `cdb_threads` ON `cdb_threads`.`tid`=`cdb_p_w_uploads`.`tid` WHERE `cdb_p_w_uploads`.`readperm`='0' AND `displayorder`>='0' AND `filetype`='p_w_picpath/pjpeg' GROUP BY tid LIMIT 0,2\"} \r\n"
               u"<li><A href=\"/bbs/viewthread.php?tid=[field:tid /]\"><IMG src=\"/bbs/p_w_uploads/[field:p_w_upload/]\"></A></li> \r\n"
               u"<li><A href=\"/bbs/viewthread.php?tid=[field:tid /]\">[field:subject function=\"cn_substr('@me',30)\" /]</A></li> \r\n"
               u"{/dede:sql}"_s),
        holder(u"编辑框_dz论坛最新主题"_s, {550, 220, 40, 24}, SingleLine,
               u"{dede:loop table=\"cdb_threads\" sort=\"tid\" row=\"10\"}\r\n"
               u"<a href=\"/dz/viewthread.php?tid=[field:tid /]\">\r\n"
               u"·[field:subject function=\"cn_substr('@me',30)\" /]([field:lastpost function=\"date('m-d H:M','@me')\" /])\r\n"
               u"</a>\r\n"
               u"<br/>\r\n"
               u"{/dede:loop}"_s),
        holder(u"编辑框_会员发布的最新10条文档"_s, {574, 220, 16, 24}, SingleLine,
               u"{dede:sql sql=\"SELECT f.title,f.url,m.uname,m.id as uid \r\n"
               u"FROM #@__archives a left join #@__full_search f on a.ID = f.aid \r\n"
               u"left join #@__member m on a.memberID = m.ID \r\n"
               u"WHERE memberID >0 \r\n"
               u"ORDER BY `sortrank` DESC \r\n"
               u"LIMIT 0 , 10\"} \r\n"
               u"<a href='[field:url/]'>[field:title function=\"cn_substr(@me,50)\"/]</a> \r\n"
               u"<a href='[field:global name='cfg_cmspath'/]/member/?[field:uid/]/'>[field:uname/]</a> \r\n"
               u"{/dede:sql}"_s),
    };
}
